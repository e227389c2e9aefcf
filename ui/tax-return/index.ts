export { FORM_LINKS, linksInto, linksOutOf, type FormLink, type LinkSource } from "./form-links";
export { identityLinks } from "./identity-links";
export { linkedValue, resultAmounts, type LinkedValue, type SourceForm } from "./linked-value";
export {
  carryValues,
  fieldValue,
  fieldsByKey,
  valuesOf,
  writeValue,
  type CarryMark,
  type Carrying,
} from "./carry-values";
export { computingOrder, type ComputeStep } from "./computing-order";
export {
  filledOlder,
  formStandings,
  runRecord,
  type FormRecord,
  type FormState,
  type RunRecord,
  type Standing,
} from "./form-standing";
export {
  filledName,
  inCatalogOrder,
  mayBeReturnFile,
  resultsName,
  returnForms,
  type FolderText,
} from "./return-folder";
export {
  NO_RECORD,
  RETURN_RECORD_NAME,
  readReturnRecord,
  withFormRecord,
  writeReturnRecord,
  type ReturnRecord,
} from "./return-record";
export {
  carryText,
  destinationText,
  formTitle,
  linkSourceText,
  shownValue,
  standingText,
  takeValueText,
} from "./return-texts";
export { outgoingLines, type OutgoingLine } from "./outgoing-lines";
export { planText, plannedForms, type PlannedForm } from "./planned-forms";
export { CHECKLIST, checklistLinks, checklistText } from "./checklist-links";
export { returnProgressLines, type ProgressForm } from "./return-progress";
export { withLastYearResults, type LastYearResults } from "./last-year-folder";
export { NOTHING_FOUND, type Finding, type Severity } from "./review/finding";
export { fieldPlace } from "./review/field-place";
export type { ReviewForm } from "./review/review-form";
export { reviewReturn } from "./review/review-return";
export { listed } from "./listed";
export { metaPages, type MetaPage } from "./packet/meta-pages";
export {
  packetPlans,
  type PacketForm,
  type PacketPlan,
  type PacketPage,
} from "./packet/packet-plan";
export { resultsValues } from "./packet/results-values";
export { howToFilePage, type HowToFilePage } from "./packet/how-to-file";
export { placeName } from "./packet/where-to-file";
export { packetFileName, packetFiles } from "./packet/packet-files";
