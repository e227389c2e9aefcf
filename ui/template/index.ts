export type { SectionGroup, TemplateField } from "./template-field";
export { DEFAULT_SECTION, parseTemplate } from "./parse-template";
export { rewriteFieldLine } from "./rewrite-field-line";
export { BLANK_CHOICE_LABEL, fieldChoices } from "./field-choices";
export { groupFieldsBySection } from "./group-fields-by-section";
export { filterFields } from "./filter-fields";
export type { Span } from "./line-scan";
export type { ListLine, ReturnField, ValueList } from "./return-field";
export { formSchema, type FormSchema } from "./form-schema";
export { readReturn, readReturnInFull, type OtherKeyLine, type ReturnReading } from "./read-return";
export { ReadingFollower } from "./reread-return";
export {
  LIST_STRUCTURE,
  addListNote,
  addListValue,
  addNote,
  addedNoteSpan,
  deleteBlankLine,
  dropEmptyNote,
  insertListLines,
  insertionLine,
  listNotePlace,
  removeListValue,
  replaceInLine,
  valueIndent,
} from "./list-edits";
export { isDate, listTotal, parseAmount, valueRows, type ListTotal } from "./amounts";
export { NOT_A_NUMBER, amountMessage, isAmountField, unreadableAmounts } from "./amount-check";
export {
  CAPITAL_GAIN_PARTS,
  EMPTY_ENTRY_VALUE,
  addCapitalGainEntry,
  capitalGainEntries,
  holdsCapitalGains,
  removeCapitalGainEntry,
  type CapitalGainEntry,
  type WordAt,
} from "./capital-gains";
export { fieldWordChoices } from "./word-choices";
export { filterReturnFields } from "./filter-return-fields";
export { namesFederalResults } from "./federal-results";
export { fieldNote, writeFieldNote } from "./field-note";
export { descriptionOf } from "./read-return";
export {
  federalNameReading,
  readFileName,
  writeFileName,
  type FileNameReading,
  type SolverFileName,
} from "./file-name-reading";
