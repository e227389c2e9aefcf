// An OpenTaxSolver folder may hold a form's instructions in `src/formdata/<name>_instructions.dat`:
// a first line "Instructions:", then one part per key, each opened by the key in brackets at the
// start of a line (`[Dep1Code:] Dependent codes are:`) and running to the next such line.

/** The instructions of one key of the form. */
export interface InstructionPart {
  /** The key as the file writes it in brackets, colon and all. */
  key: string;
  /** The part's text, its lines as the file breaks them, blank lines at either end left out. */
  text: string;
}

/** A form's instructions: what stands before the first part, and the parts in file order. */
export interface FormInstructions {
  intro: string;
  parts: InstructionPart[];
}

const PART_START = /^\[([A-Za-z][A-Za-z0-9_?#+/&.-]*:?)\][ \t]*/;
const HEADING = /^Instructions:[ \t]*$/;

function trimBlankLines(lines: readonly string[]): string {
  let from = 0;
  let to = lines.length;
  while (from < to && (lines[from] as string).trim() === "") from += 1;
  while (to > from && (lines[to - 1] as string).trim() === "") to -= 1;
  return lines
    .slice(from, to)
    .map((line) => line.trimEnd())
    .join("\n");
}

/** The parts of an instructions file; null for a text that holds none. */
export function parseInstructions(text: string): FormInstructions | null {
  const lines = text.replace(/^\uFEFF/, "").split(/\r?\n/);
  if (lines.length > 0 && HEADING.test(lines[0] as string)) lines.shift();
  const intro: string[] = [];
  const parts: { key: string; lines: string[] }[] = [];
  for (const line of lines) {
    const start = PART_START.exec(line);
    if (start !== null) {
      parts.push({ key: start[1] as string, lines: [line.slice(start[0].length)] });
    } else {
      (parts.at(-1)?.lines ?? intro).push(line);
    }
  }
  if (parts.length === 0) return null;
  return {
    intro: trimBlankLines(intro),
    parts: parts.map((part) => ({ key: part.key, text: trimBlankLines(part.lines) })),
  };
}

/** A key as instructions and templates both may write it: without its colon, in any case. */
function keyName(key: string): string {
  return key.replace(/:$/, "").toLowerCase();
}

function partOf(instructions: FormInstructions, key: string): InstructionPart | undefined {
  const name = keyName(key);
  return instructions.parts.find((part) => keyName(part.key) === name);
}

const REFERRAL = /see (?:the )?instructions for ([A-Za-z][A-Za-z0-9_?#+/&.-]*)/i;

/**
 * The instructions of a field's key: its own part, then the part it sends the reader to
 * ("See instructions for Dep1Code."), when the file has that; none when the file has no part.
 */
export function instructionsFor(instructions: FormInstructions, key: string): InstructionPart[] {
  const own = partOf(instructions, key);
  if (own === undefined) return [];
  const referred = REFERRAL.exec(own.text)?.[1]?.replace(/\.+$/, "");
  const further = referred === undefined ? undefined : partOf(instructions, referred);
  return further === undefined || further === own ? [own] : [own, further];
}

/** Whether a field's comment sends the user to its label for instructions. */
export function asksForInstructions(comment: string): boolean {
  return /click (?:the )?label for/i.test(comment);
}

// A line that starts a row of its own: indented, a bullet, or a numbered or lettered item.
const OWN_LINE = /^(?:\s|[-•*]|\(?[0-9a-zA-Z]{1,2}[.)]\s)/;

/**
 * A part's text with the file's line breaks inside a paragraph taken out, so that it wraps to the
 * width it is shown at; blank lines, indented lines and list items keep their own lines.
 */
export function reflowInstructions(text: string): string {
  const out: string[] = [];
  let joinable = false;
  for (const line of text.split("\n")) {
    if (line.trim() === "") {
      out.push("");
      joinable = false;
    } else if (joinable && !OWN_LINE.test(line)) {
      const before = out.pop() as string;
      // A word broken at a hyphen keeps it, and no blank comes in between.
      out.push(before.endsWith("-") ? before + line : `${before} ${line}`);
    } else {
      out.push(line);
      joinable = true;
    }
  }
  return out.join("\n");
}
