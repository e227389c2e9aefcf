import { failureText } from "../../bridge";

/** The message for a PDF that could not be printed, and why. */
export function printFailureText(title: string, reason: string): string {
  return `Could not print ${title}: ${reason}`;
}

/** Why printing failed, in words: pdf.js's own, or the failure's. */
export function printFailureReason(failure: unknown): string {
  const text = failureText(failure);
  return text.trim() === "" ? "the PDF could not be read" : text;
}

/**
 * Prints the PDF in `bytes` through the system's print dialog, each of its pages scaled to one
 * sheet of the printer's paper; `title` names it in a failure. Rejects with an Error whose message
 * is printFailureText's, such as for a PDF that pdf.js cannot read. `bytes` stays the caller's.
 */
export async function printPdf(bytes: Uint8Array, title: string): Promise<void> {
  try {
    // pdf.js only loads with the first print, so that starting the program does not pay for it.
    const [{ renderPages }, { printPictures }] = await Promise.all([
      import("./render-pages"),
      import("./print-sheets"),
    ]);
    await printPictures(await renderPages(bytes), title);
  } catch (failure) {
    throw new Error(printFailureText(title, printFailureReason(failure)), { cause: failure });
  }
}
