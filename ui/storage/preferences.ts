import { is, object, optional, string } from "superstruct";
import { findForm, type FormDefinition } from "../catalog";
import type { KeyValueStore } from "./key-value-store";

/**
 * The user's four sidebar settings and the folder of the return last saved, each optional. A
 * record of an earlier version, which has no folder, reads as it was.
 */
export interface Preferences {
  otsRoot?: string;
  selectedFormId?: string;
  savePath?: string;
  loadPath?: string;
  saveFolder?: string;
  /** The return folder open when the program last closed, and the file of the form open in it. */
  returnFolder?: string;
  returnFile?: string;
}

/** Storage key of the preferences record. */
export const PREFERENCES_KEY = "quillix.preferences.v1";

/** Folder setting that asks for the OpenTaxSolver copy shipped with the program. */
export const BUNDLED_OTS_ROOT = "__bundled__";

/** A folder an early build stored as its default; a stored copy of it counts as no folder. */
export const RETIRED_DEFAULT_OTS_ROOT = "/home/quillix/Downloads/OpenTaxSolver2025_23.05_linux64";

const PreferencesShape = object({
  otsRoot: optional(string()),
  selectedFormId: optional(string()),
  savePath: optional(string()),
  loadPath: optional(string()),
  saveFolder: optional(string()),
  returnFolder: optional(string()),
  returnFile: optional(string()),
});

/** The stored preferences, or the empty record when nothing sound is stored. */
export function loadPreferences(store: KeyValueStore): Preferences {
  const text = store.read(PREFERENCES_KEY);
  if (text === null || text === "") {
    return {};
  }
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return {};
  }
  // One bad or unknown member discards the whole record.
  return is(value, PreferencesShape) ? { ...value } : {};
}

/** Stores the record as compact JSON, members in a fixed order. */
export function savePreferences(store: KeyValueStore, preferences: Preferences): void {
  const ordered: Preferences = {
    otsRoot: preferences.otsRoot,
    selectedFormId: preferences.selectedFormId,
    savePath: preferences.savePath,
    loadPath: preferences.loadPath,
    saveFolder: preferences.saveFolder,
    returnFolder: preferences.returnFolder,
    returnFile: preferences.returnFile,
  };
  store.write(PREFERENCES_KEY, JSON.stringify(ordered));
}

/** The workspace's settings at start, derived once from the loaded record. */
export interface StartValues {
  otsRoot: string;
  form: FormDefinition;
  inputFileName: string;
  loadPath: string;
  savePath: string;
  /** Where the Save chooser first looks: the folder of the return last saved, or "". */
  saveFolder: string;
  /** The return folder to reopen and the file of the form to open in it; "" for none. */
  returnFolder: string;
  returnFile: string;
}

/** Start values: a usable folder or the shipped copy, a known form, and the two paths. */
export function startValues(preferences: Preferences): StartValues {
  const stored = preferences.otsRoot;
  const otsRoot =
    stored !== undefined && stored !== "" && stored !== RETIRED_DEFAULT_OTS_ROOT
      ? stored
      : BUNDLED_OTS_ROOT;
  const form = findForm(preferences.selectedFormId ?? "");
  return {
    otsRoot,
    form,
    inputFileName: form.defaultFileName,
    loadPath: preferences.loadPath ?? "",
    savePath: preferences.savePath ?? "",
    saveFolder: preferences.saveFolder ?? "",
    returnFolder: preferences.returnFolder ?? "",
    returnFile: preferences.returnFile ?? "",
  };
}
