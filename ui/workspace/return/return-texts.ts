import { listed } from "../../tax-return";
import { fileName } from "../file-paths";

// What the banner says about the return folder.

/** After a return folder opened. */
export function returnOpenedNotice(folder: string, forms: number): string {
  if (forms === 0)
    return `Opened the return folder ${folder}: it holds no form yet. Add its forms with "Add form".`;
  return `Opened the return folder ${folder}: ${forms === 1 ? "1 form" : `${forms} forms`}.`;
}

/** After a form was added to the return. */
export function formAddedNotice(title: string, fileName: string): string {
  return `Added ${title} to the return as ${fileName}.`;
}

/** Why a form cannot be added under its own file name. */
export function formInReturnText(fileName: string, title: string): string {
  return `${fileName} already stands in the return folder but is no ${title} return: rename it, or open it with "Load file".`;
}

/** After "Compute all" ran every form. */
export function computedAllNotice(forms: number, runs: number): string {
  return `Computed all ${forms === 1 ? "1 form" : `${forms} forms`} of the return in ${runs === 1 ? "1 run" : `${runs} runs`}.`;
}

/** After the forms the checklist planned were added. */
export function formsAddedNotice(titles: readonly string[]): string {
  const named = listed(titles);
  return `Added ${named} to the return.`;
}

/** After the checklist's answers went into the return. */
export function checklistFilledNotice(fields: number): string {
  return `Filled in ${fields === 1 ? "1 field" : `${fields} fields`} from the filing checklist.`;
}

/** What the return's list says while the checklist has values for its empty fields. */
export function checklistDueText(fields: number): string {
  return `The checklist's answers fill ${fields === 1 ? "1 field" : `${fields} fields`} of this return.`;
}

/** After the return was started from last year's return folder. */
export function lastYearFolderNotice(folder: string, titles: readonly string[]): string {
  if (titles.length === 0) {
    return `Last year's return folder ${folder} holds no form this return lacks: nothing was started.`;
  }
  const named = listed(titles);
  return `Started ${named} from last year's return folder ${folder}.`;
}

/** After "Fill out all forms". */
export function allFilledNotice(filled: readonly string[], without: readonly string[]): string {
  const done =
    filled.length === 0
      ? "No computed form of the return has pages to fill: compute the return first."
      : `Filled out the forms of ${listed(filled)}, each beside its file.`;
  return without.length === 0
    ? done
    : `${done} The OpenTaxSolver folder has no pages for ${listed(without)}.`;
}

/** Where "Fill out all forms" stopped. */
export function filledStoppedText(lastFilled: string | null, message: string): string {
  return lastFilled === null
    ? `Fill out all forms stopped: ${message}`
    : `Fill out all forms stopped after ${lastFilled}: ${message}`;
}

/** Beside the last checklist step's way to the review of the return. */
export function reviewLinkText(findings: number): string {
  return findings === 0
    ? "The review of the return finds nothing to mend."
    : `The review of the return has ${findings === 1 ? "1 finding" : `${findings} findings`} to look at before you file.`;
}

/** After "Make the packet" wrote one packet per place the return is mailed to. */
export function packetsMadeNotice(made: readonly { path: string; pageCount: number }[]): string {
  const packets = made.map(
    (packet) =>
      `${fileName(packet.path)} (${packet.pageCount === 1 ? "1 page" : `${packet.pageCount} pages`})`,
  );
  return `Made ${made.length === 1 ? "the packet" : "the packets"} to mail beside the return's files: ${listed(packets)}. Each begins with "How to file".`;
}

/** Where "Make the packet" stopped. */
export function packetStoppedText(message: string): string {
  return `Could not make the packet: ${message}`;
}
