/** One line of a text that holds the search, with where the search is found in it. */
export interface LineMatch {
  /** The line's number, counting from 1. */
  number: number;
  text: string;
  /** Start and end of each place the search is found, in order, not overlapping. */
  ranges: [number, number][];
}

/** The lines of `text` that hold `query`, in any letter case; an empty query finds none. */
export function searchLines(text: string, query: string): LineMatch[] {
  if (query === "") return [];
  const needle = query.toLowerCase();
  return text.split(/\r?\n/).flatMap((line, index) => {
    const haystack = line.toLowerCase();
    const ranges: [number, number][] = [];
    for (
      let at = haystack.indexOf(needle);
      at !== -1;
      at = haystack.indexOf(needle, at + needle.length)
    ) {
      ranges.push([at, at + needle.length]);
    }
    return ranges.length === 0 ? [] : [{ number: index + 1, text: line, ranges }];
  });
}

/** How many lines a search found, out of all lines of the text. */
export function matchCountText(found: number, text: string): string {
  if (found === 0) return "No line matches";
  const total = text.split(/\r?\n/).length;
  return `${found} of ${total} lines`;
}
