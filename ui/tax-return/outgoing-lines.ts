import { resultLines } from "../results/result-lines";
import { FORM_LINKS, type FormLink } from "./form-links";

/** A result line of a form that other forms of the return take, with where it goes. */
export interface OutgoingLine {
  line: string;
  /** What the solver printed after the amount ("Net Profit (loss)"). */
  note: string;
  amount: string;
  /** The links that take it, each into a form of the return. */
  links: FormLink[];
}

/** The lines of a form's results that go into the return's other forms (`present`), in the
 * order the results print them. */
export function outgoingLines(
  formId: string,
  resultsText: string,
  present: ReadonlySet<string>,
  links: readonly FormLink[] = FORM_LINKS,
): OutgoingLine[] {
  const taking = new Map<string, FormLink[]>();
  for (const link of links) {
    if (link.from !== formId || !present.has(link.to) || link.source.kind !== "results") continue;
    for (const line of link.source.lines) taking.set(line, [...(taking.get(line) ?? []), link]);
  }
  const lines: OutgoingLine[] = [];
  for (const printed of resultLines(resultsText)) {
    const into = taking.get(printed.key);
    if (into === undefined || printed.occurrence !== 1) continue;
    lines.push({ line: printed.key, note: printed.note, amount: printed.value, links: into });
  }
  return lines;
}
