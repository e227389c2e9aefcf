import { describe, expect, it } from "vitest";

import {
  federalNameReading,
  readFileName,
  writeFileName,
  type FileNameReading,
} from "./file-name-reading";

const WORD_REFUSAL = (name: string) =>
  `This form's solver cannot be given the file name ${name}: it reads a name up to its first blank or between double quotes, so the name must not hold a double quote, a brace or a line break.`;
const LINE_REFUSAL = (name: string) =>
  `This form's solver cannot be given the file name ${name}: it reads the rest of the line as the name, so the name must not hold a brace or a line break, nor begin or end with a blank.`;

describe("federalNameReading", () => {
  it.each([
    ["az-140", "word"],
    ["ca-540", "word"],
    ["nc-d400", "word"],
    ["ny-it201", "word"],
    ["or-40", "line"],
    ["form-8995", "line"],
    ["us-1040", "word"],
  ])("reads the name %s gives as a %s", (formId, reading) => {
    expect(federalNameReading(formId)).toBe(reading);
  });
});

describe("writeFileName", () => {
  it.each<[string, FileNameReading, string]>([
    ["/home/ann/fed_out.txt", "word", "/home/ann/fed_out.txt"],
    ["/home/ann/my taxes/fed_out.txt", "word", '"/home/ann/my taxes/fed_out.txt"'],
    ["/home/ann/tab\there/fed_out.txt", "word", '"/home/ann/tab\there/fed_out.txt"'],
    ["/home/ann/a,b/fed_out.txt", "word", '"/home/ann/a,b/fed_out.txt"'],
    ["/home/ann/a;b/fed_out.txt", "word", '"/home/ann/a;b/fed_out.txt"'],
    ["/home/ann/$x/fed_out.txt", "word", '"/home/ann/$x/fed_out.txt"'],
    ["/home/ann/fed_out.txt", "line", "/home/ann/fed_out.txt"],
    ["/home/ann/my taxes/fed_out.txt", "line", "/home/ann/my taxes/fed_out.txt"],
    ["/home/ann/a;b,c$/fed_out.txt", "line", "/home/ann/a;b,c$/fed_out.txt"],
  ])("writes %j for a %s reader as %j", (name, reading, value) => {
    expect(writeFileName(name, reading)).toEqual({ name, value });
    // What is written is what the solver opens.
    expect(readFileName(value, reading)).toBe(name);
  });

  it.each<[string, FileNameReading, (name: string) => string]>([
    ['/home/ann/"q"/fed_out.txt', "word", WORD_REFUSAL],
    ["/home/ann/two\nlines.txt", "word", WORD_REFUSAL],
    ["/home/ann/{x}/fed_out.txt", "word", WORD_REFUSAL],
    ["/home/ann/two\rlines.txt", "line", LINE_REFUSAL],
    ["/home/ann/{x}/fed_out.txt", "line", LINE_REFUSAL],
    ["/home/ann/fed_out.txt ", "line", LINE_REFUSAL],
    [" /home/ann/fed_out.txt", "line", LINE_REFUSAL],
  ])("says plainly that %j cannot be given to a %s reader", (name, reading, refusal) => {
    expect(writeFileName(name, reading)).toEqual({ name, refusal: refusal(name) });
  });

  it("quotes a name a one-word reader would cut, which a line reader takes as it stands", () => {
    expect(writeFileName('/a "b"', "line")).toEqual({ name: '/a "b"', value: '/a "b"' });
  });
});

describe("readFileName", () => {
  it.each<[string, FileNameReading, string]>([
    ["/home/ann/my taxes/fed_out.txt", "word", "/home/ann/my"],
    ["/home/ann/my taxes/fed_out.txt", "line", "/home/ann/my taxes/fed_out.txt"],
    ['"/home/ann/my taxes/fed_out.txt"', "line", '"/home/ann/my taxes/fed_out.txt"'],
    ['"/home/ann/no close', "word", "/home/ann/no close"],
    ["fed,x;y_out.txt", "word", "fedx"],
    ["$fed_out.txt", "word", "fed_out.txt"],
    ["", "word", ""],
    ["  ", "line", ""],
  ])("reads %j as a %s reader opens it: %j", (value, reading, name) => {
    expect(readFileName(value, reading)).toBe(name);
  });
});
