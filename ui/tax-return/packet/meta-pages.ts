// The pages of a form's page data (`src/formdata/<name>_meta.dat` in an OpenTaxSolver folder): for
// each page, its number, whether the PDF tool prints it only when the results ask for it, and the
// labels of the results it prints there.

/** One page of a form's page data. */
export interface MetaPage {
  /** The page's number in the page data, from 1. */
  number: number;
  /** Printed only where the results ask for it ("PDFpage: N ORDER"). */
  optional: boolean;
  /** The labels of the results printed on this page. */
  labels: readonly string[];
}

// The words of the page data that set how text prints rather than place a result.
const SETTINGS = new Set([
  "TxtColor:",
  "FontSz",
  "Typeface",
  "CoordReference:",
  "no_zero_entries",
  "round_to_whole_numbers",
]);

/** The pages of page data `text`, in its order. */
export function metaPages(text: string): MetaPage[] {
  const pages: { number: number; optional: boolean; labels: string[] }[] = [];
  for (const line of text.split(/\r?\n/)) {
    const words = line.trim().split(/\s+/);
    const first = words[0] ?? "";
    if ((first === "Page" || first === "Optional_Page") && /^\d+$/.test(words[1] ?? "")) {
      pages.push({ number: Number(words[1]), optional: first === "Optional_Page", labels: [] });
      continue;
    }
    const page = pages[pages.length - 1];
    if (page === undefined || first === "" || first.startsWith("!") || SETTINGS.has(first))
      continue;
    // A label stands first, its place on the page after it.
    if (/^[A-Za-z]/.test(first) && /^-?\d/.test(words[1] ?? "")) page.labels.push(first);
  }
  return pages;
}

/**
 * The page data's page number of each page of the filled PDF, in the PDF's order: every page that
 * always prints, then the optional pages the results ask for ("PDFpage: N ORDER"), by their order
 * and, for equal orders, as asked.
 */
export function printedPageNumbers(pages: readonly MetaPage[], resultsText: string): number[] {
  const always = pages.filter((page) => !page.optional).map((page) => page.number);
  const asked: { number: number; order: number }[] = [];
  for (const line of resultsText.split(/\r?\n/)) {
    const match = /^\s*PDFpage:\s+(\d+)\s+(-?\d+)/.exec(line);
    if (match !== null) asked.push({ number: Number(match[1]), order: Number(match[2]) });
  }
  // A stable sort keeps the asking order among equal orders, as the tool queues them.
  asked.sort((a, b) => a.order - b.order);
  return [...always, ...asked.map((page) => page.number)];
}
