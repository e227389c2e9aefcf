// Forms of a return as the review sees them, written as a few lines of a return's text or read
// from the release.
import { findForm } from "../catalog";
import type { ReviewForm } from "../tax-return/review/review-form";
import { formSchema } from "../template";
import { releaseFile } from "./release";

/** A form whose text is a title line and `lines`; its keys are those the lines hold. Computed,
 * saved and with nothing linked unless `more` says otherwise. */
export function reviewForm(
  formId: string,
  lines: readonly string[],
  more: Partial<ReviewForm> = {},
): ReviewForm {
  const text = [`Title: ${formId}`, ...lines, ""].join("\n");
  return {
    formId,
    text,
    schema: formSchema(text),
    resultsText: null,
    standing: { kind: "computed" },
    unsaved: false,
    filledOlder: false,
    marks: new Map(),
    ...more,
  };
}

/** The release's blank template of a catalog form. */
export function releaseTemplate(formId: string): string {
  return releaseFile(findForm(formId).templatePath.replace(/^tax_form_files\//, ""));
}

/** A form as the release writes it: one of its files below tax_form_files, or by default the
 * form's blank template, its keys as the template tells them. */
export function releaseReviewForm(
  formId: string,
  file: string | null = null,
  more: Partial<ReviewForm> = {},
): ReviewForm {
  const template = releaseTemplate(formId);
  const text = file === null ? template : releaseFile(file);
  return reviewForm(formId, [], { text, schema: formSchema(template), ...more });
}
