export type { KeyValueStore } from "./key-value-store";
export { browserStore, memoryStore } from "./key-value-store";
export type { Preferences, StartValues } from "./preferences";
export {
  BUNDLED_OTS_ROOT,
  PREFERENCES_KEY,
  RETIRED_DEFAULT_OTS_ROOT,
  loadPreferences,
  savePreferences,
  startValues,
} from "./preferences";
export { FEDERAL_RESULTS_KEY, loadFederalResults, saveFederalResults } from "./federal-results";
export { LAST_YEAR_FILES_KEY, loadLastYearFile, saveLastYearFile } from "./last-year-files";
