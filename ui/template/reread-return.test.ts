import fc from "fast-check";
import { describe, expect, it } from "vitest";

import { releaseAvailable, releaseFile, releaseFormFiles } from "../test/release";
import { formSchema } from "./form-schema";
import { readKept, readReturnInFull } from "./read-return";
import { ReadingFollower, readAgain } from "./reread-return";

// Lines of every kind a return holds, from a few keys and values, so that edits move lines
// between kinds: keys of the form and others, list lines, closes, notes, comments over several
// lines, headings, sub-headings, a title and blank lines.
const key = fc.constantFrom("L1", "L2", "L3a", "Status", "B", "Name:", "Round_to_Whole_Dollars");
const value = fc.constantFrom("", "10", "5.50", "B", "12.34", "Mary Ann", "MFJ", "1-2-25");
const line = fc.oneof(
  fc.tuple(key, value).map(([k, v]) => `${k} ${v}`),
  fc.tuple(key, value).map(([k, v]) => `${k}\t${v} ;`),
  fc.tuple(key, value).map(([k, v]) => `${k} ${v} { note }`),
  fc.tuple(key, value).map(([k, v]) => `${k}  ; { ${v} }`),
  value.map((v) => `   ${v}`),
  value.map((v) => `\t${v} ;`),
  value.map((v) => `   ${v} { row note }`),
  fc.constantFrom(
    ";",
    "",
    "   ",
    "{ Wages from W-2 }",
    "{ --- Income --- }",
    "{ opens a comment",
    "  and closes it }",
    "Title:  Sample 2025",
  ),
);
const text = fc.array(line, { minLength: 1, maxLength: 14 }).map((lines) => lines.join("\n"));

/** An edit of one line: a character typed or removed, or the line replaced. */
const oneLineEdit = fc.record({
  at: fc.nat(),
  kind: fc.constantFrom("type", "remove", "replace"),
  typed: fc.constantFrom("1", "0", " ", ";", "{", "}", "B", ".", "\t", "-", "L"),
  column: fc.nat(),
  replacement: line,
});

type OneLineEdit = typeof oneLineEdit extends fc.Arbitrary<infer T> ? T : never;

function edited(source: string, edit: OneLineEdit): string {
  const lines = source.split("\n");
  const index = edit.at % lines.length;
  const old = lines[index] as string;
  const column = edit.column % (old.length + 1);
  lines[index] =
    edit.kind === "replace"
      ? edit.replacement
      : edit.kind === "type"
        ? old.slice(0, column) + edit.typed + old.slice(column)
        : old.slice(0, Math.max(0, column - 1)) + old.slice(column);
  return lines.join("\n");
}

const SCHEMA = formSchema("Title: T\nStatus ?\nName: ?\nL1 ;\nL2 ;\nL3a ;\n");

describe("reading a return again after an edit", () => {
  it("reads a field's description again when a line its comment runs onto changes", () => {
    // Name:'s comment opens on its line and closes on the last; the edit is inside it.
    const before = "L1  ; {  }\nName: B { note \n\t ;\nL1  ; { 1-2-25 }1";
    const after = "L1  ; {  }\nName: B { note \n\t ;\n1L1  ; { 1-2-25 }1";
    const kept = readAgain(readKept(before, null), after, null);
    expect(kept.reading).toEqual(readReturnInFull(after, null));
    expect(kept.reading.fields[1]?.description).toBe("note ; 1L1 ; 1-2-25");
  });

  it("gives what a full reading of the edited text gives", () => {
    fc.assert(
      fc.property(
        text,
        fc.array(oneLineEdit, { minLength: 1, maxLength: 4 }),
        fc.boolean(),
        (source, edits, withSchema) => {
          const schema = withSchema ? SCHEMA : null;
          let kept = readKept(source, schema);
          let current = source;
          for (const edit of edits) {
            current = edited(current, edit);
            kept = readAgain(kept, current, schema);
            expect(kept.reading).toEqual(readReturnInFull(current, schema));
            expect(kept.text).toBe(current);
          }
        },
      ),
      { numRuns: 3000 },
    );
  });

  it.each([
    ["a value typed on a list's key line", "MFJ { row note }", "MFJ 1{ row note }"],
    ["the value removed from a list's key line", "MFJ 1 { row note }", "MFJ { row note }"],
  ])("takes the description from where a full reading does after %s", (_, before, after) => {
    // With a value on the key line its comment is that value's note, and the description comes
    // from the comment block above.
    const source = `{ opens a comment\nL1  { note }\n   ${before}\n\t ;\n`;
    const changed = source.replace(before, after);
    const kept = readAgain(readKept(source, null), changed, null);
    expect(kept.reading).toEqual(readReturnInFull(changed, null));
  });

  it("takes a description that runs on below its key line from the edited key line", () => {
    const source = "L1 5 ; { Hours\n  used for daycare }\nL2 ;\n";
    const changed = source.replace("Hours", "Days");
    const kept = readAgain(readKept(source, null), changed, null);
    expect(kept.reading.fields[0]?.description).toBe("Days used for daycare");
    expect(kept.reading).toEqual(readReturnInFull(changed, null));
  });

  it("keeps every field that did not change as the same object", () => {
    const source = "Title: T\nL1 10\n  20 { spouse }\n;\nL2 5 ;\nStatus Single\n";
    const before = readKept(source, SCHEMA);
    const after = readAgain(before, source.replace("20 {", "25 {"), SCHEMA);
    const [l1, l2, status] = after.reading.fields;
    expect(l1?.list?.lines[0]?.value).toBe("25");
    expect(l1).not.toBe(before.reading.fields[0]);
    expect(l2).toBe(before.reading.fields[1]);
    expect(status).toBe(before.reading.fields[2]);
  });

  it("keeps the reading itself when the text and its template are the same", () => {
    const source = "L1 10 ;\n";
    const follower = new ReadingFollower();
    const first = follower.follow(source, SCHEMA);
    expect(follower.follow(source, SCHEMA)).toBe(first);
    // Another template may tell keys apart otherwise: the text is read in full again.
    expect(follower.follow(source, null)).not.toBe(first);
    expect(follower.follow(source, null)).toEqual(readReturnInFull(source, null));
  });

  it("reads in full when an edit moves where a list ends", () => {
    const source = "L1 10\n  20\n;\nL2 5 ;\n";
    const kept = readKept(source, SCHEMA);
    const closedEarly = source.replace("  20", "  20 ;");
    const after = readAgain(kept, closedEarly, SCHEMA);
    expect(after.reading).toEqual(readReturnInFull(closedEarly, SCHEMA));
    expect(after.reading.fields[0]?.list?.closeLineIndex).toBe(1);
  });
});

describe.skipIf(!releaseAvailable)("reading the release's examples again after an edit", () => {
  it("gives a full reading's fields after a digit is typed into each value line", () => {
    for (const { template, examples } of releaseFormFiles()) {
      const schema = formSchema(releaseFile(template));
      for (const example of examples) {
        const source = releaseFile(example);
        const kept = readKept(source, schema);
        const lines = source.split("\n");
        // Every seventh field's key line and its list lines, to keep the run short.
        kept.reading.fields
          .filter((_, index) => index % 7 === 0)
          .flatMap((field) => [
            field.lineIndex,
            ...(field.list?.lines ?? []).map((l) => l.lineIndex),
          ])
          .forEach((index) => {
            const changed = [...lines];
            changed[index] = `${changed[index] ?? ""}`.replace(/(\d)/, "$17");
            const next = changed.join("\n");
            expect(readAgain(kept, next, schema).reading, `${example} line ${index + 1}`).toEqual(
              readReturnInFull(next, schema),
            );
          });
      }
    }
  }, 120_000);
});
