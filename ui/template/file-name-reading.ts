import { trimWhiteSpace } from "./text-rules";

/**
 * How a solver reads the file name a return gives it: as one word, which ends at the first blank
 * unless the name stands between double quotes, or as the rest of the line.
 */
export type FileNameReading = "word" | "line";

// Measured with the release's solvers on a folder whose name holds a blank: Arizona, California,
// North Carolina and New York open only the first word of an unquoted name, and the quoted name
// whole; Oregon and Form 8995 open the whole line, quotes included, so a quoted name fails there.
const FEDERAL_NAME_READING: Readonly<Record<string, FileNameReading>> = Object.freeze({
  "az-140": "word",
  "ca-540": "word",
  "nc-d400": "word",
  "ny-it201": "word",
  "or-40": "line",
  "form-8995": "line",
});

/** How the form's solver reads the name of the federal results; most solvers read one word. */
export function federalNameReading(formId: string): FileNameReading {
  return FEDERAL_NAME_READING[formId] ?? "word";
}

/** The name as written for a solver, or the one sentence that says why it cannot be. */
export type SolverFileName = { name: string; value: string } | { name: string; refusal: string };

// A word ends at these; a comma inside one is dropped and a "$" before one too, so a name that
// holds any of them goes between quotes.
const ENDS_OR_CHANGES_WORD = /[\s;,$]/;

/** The file name written as the solver reads it back, quoted where it must be. */
export function writeFileName(name: string, reading: FileNameReading): SolverFileName {
  if (reading === "word") {
    if (/["{}\r\n]/.test(name)) {
      return {
        name,
        refusal: `This form's solver cannot be given the file name ${name}: it reads a name up to its first blank or between double quotes, so the name must not hold a double quote, a brace or a line break.`,
      };
    }
    return { name, value: ENDS_OR_CHANGES_WORD.test(name) ? `"${name}"` : name };
  }
  if (/[{}\r\n]/.test(name) || trimWhiteSpace(name) !== name) {
    return {
      name,
      refusal: `This form's solver cannot be given the file name ${name}: it reads the rest of the line as the name, so the name must not hold a brace or a line break, nor begin or end with a blank.`,
    };
  }
  return { name, value: name };
}

/** The file name a solver opens for a field's value as written in the return. */
export function readFileName(value: string, reading: FileNameReading): string {
  const text = trimWhiteSpace(value);
  if (reading === "line") return text;
  if (text.startsWith('"')) {
    const close = text.indexOf('"', 1);
    return close < 0 ? text.slice(1) : text.slice(1, close);
  }
  const word = text.startsWith("$") ? text.slice(1) : text;
  return (/^[^ \t\r\n;]*/.exec(word)?.[0] ?? "").replaceAll(",", "");
}
