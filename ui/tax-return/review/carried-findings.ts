import type { CarryMark } from "../carry-values";
import { destinationText, formTitle, linkSourceText, shownValue } from "../return-texts";
import type { Finding } from "./finding";
import { fieldValues, type ReviewForm } from "./review-form";

type Differs = Extract<CarryMark, { kind: "differs" }>;

function shown(mark: Differs, value: string): string {
  return value === "" ? "nothing" : shownValue(mark.link, value);
}

/** What the review says of a linked field that holds another value than its source gives. */
export function differsText(mark: Differs, held: string): string {
  const { link } = mark;
  if (link.source.kind === "results-file") {
    return `${destinationText(link)} names ${shown(mark, held)} where ${formTitle(link.from)} keeps its results in ${mark.value}.`;
  }
  return `${destinationText(link)} holds ${shown(mark, held)} where ${linkSourceText(link)} gives ${shown(mark, mark.value)}.`;
}

/** Findings on the linked fields where the filer typed a value other than the source's. */
export function carriedFindings(forms: readonly ReviewForm[]): Finding[] {
  return forms.flatMap((form) => {
    const differing = [...form.marks.values()].filter((mark) => mark.kind === "differs");
    if (differing.length === 0) return [];
    const values = fieldValues(form);
    return differing.map((mark) => ({
      severity: "warning" as const,
      formId: form.formId,
      key: mark.link.key,
      text: differsText(mark, values.get(mark.link.key) ?? ""),
    }));
  });
}
