// The values a results file gives the PDF tool, read as the tool reads them: the first word of a
// line is its label; a label with a colon takes the rest of the line, any other the next word.

/** The value of each label of results `text`; a label given twice keeps its first value. */
export function resultsValues(text: string): Map<string, string> {
  const values = new Map<string, string>();
  for (const line of text.split(/\r?\n/)) {
    const match = /^[ \t]*([^ \t=]+)[ \t=]*(.*)$/.exec(line);
    if (match === null) continue;
    const label = match[1] as string;
    const rest = (match[2] as string).trim();
    const value = label.includes(":") ? rest : (rest.split(/[ \t=]/)[0] ?? "");
    if (value !== "" && !values.has(label)) values.set(label, value);
  }
  return values;
}

/** Whether `value` prints anything worth filing: not empty, and not a zero amount. */
export function printsSomething(value: string | undefined): boolean {
  if (value === undefined || value.trim() === "") return false;
  const amount = value.replace(/[$,\s]/g, "");
  return !/^-?0*(\.0*)?$/.test(amount);
}

/** The amount `value` holds, with commas and a dollar sign allowed; null for none. */
export function amountOf(value: string | undefined): number | null {
  if (value === undefined) return null;
  const amount = value.replace(/[$,\s]/g, "");
  if (!/^-?\d+(\.\d+)?$/.test(amount)) return null;
  return Number(amount);
}
