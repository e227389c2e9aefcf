export { isIdentityKey } from "./identity-keys";
export {
  lastYearText,
  lastYearValues,
  type LastYearEntry,
  type LastYearValue,
  type LastYearValues,
} from "./last-year-values";
export { canCarry, carryField, carryOver, leftKeys, type CarryOver } from "./carry-over";
export { RETURN_YEAR, readLastYear, returnYear, type LastYearReading } from "./last-year-check";
export {
  carriedLine,
  keyName,
  leftLine,
  shownNotice,
  startedNotice,
  unreadableMessage,
} from "./last-year-notices";
