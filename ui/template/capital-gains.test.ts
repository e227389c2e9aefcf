import { describe, expect, it } from "vitest";

import { releaseAvailable, releaseFile } from "../test/release";
import {
  addCapitalGainEntry,
  capitalGainEntries,
  holdsCapitalGains,
  removeCapitalGainEntry,
} from "./capital-gains";
import { formSchema } from "./form-schema";
import { readReturn } from "./read-return";
import type { ReturnField } from "./return-field";

const SCHEMA = formSchema("CapGains-A/D\n;\nL1 ;\n");

const SALES = [
  "CapGains-A/D\t{ Sales }",
  "\t\t\t{ Enter for each: cost and date, proceeds and date, code and adjustment }",
  "         -800.99        6-20-21         { 40 Shares WMT }",
  "          950.99        10-12-21",
  "\t~\t\t~",
  "",
  "        -3658.22        1-15-19        { 100 Shares XOM }",
  "         4209.95        12-25-21",
  "\tB\t\t12.34",
  "                ;",
  "L1 5 ;",
].join("\n");

function gains(text: string): ReturnField {
  const found = readReturn(text, SCHEMA).find((candidate) => holdsCapitalGains(candidate));
  if (!found) throw new Error("no capital-gain list");
  return found;
}

function entriesOf(text: string) {
  const found = gains(text);
  if (!found.list) throw new Error("no list");
  return capitalGainEntries(found.list);
}

describe("capitalGainEntries", () => {
  it("reads six values to an entry, named by the note on its first line", () => {
    const entries = entriesOf(SALES);
    expect(entries.map((entry) => entry.words.map((word) => word.text))).toEqual([
      ["-800.99", "6-20-21", "950.99", "10-12-21", "~", "~"],
      ["-3658.22", "1-15-19", "4209.95", "12-25-21", "B", "12.34"],
    ]);
    expect(entries.map((entry) => entry.nameLine.note)).toEqual([
      "40 Shares WMT",
      "100 Shares XOM",
    ]);
  });

  it("takes entries written on one line, and leaves a short last entry short", () => {
    const entries = entriesOf("CapGains-A/D -1 1-1-20 2 2-2-21 ~ ~ -3 3-3-20\n;\n");
    expect(entries.map((entry) => entry.words.length)).toEqual([6, 2]);
  });

  it("only treats the CapGains keys as entries", () => {
    expect(readReturn(SALES, SCHEMA).map((found) => holdsCapitalGains(found))).toEqual([
      true,
      false,
    ]);
  });
});

describe("adding and removing entries", () => {
  it("adds an entry of placeholders before the ;, set apart by a blank line", () => {
    const added = addCapitalGainEntry(SALES, gains(SALES));
    const lines = added.text.split("\n");
    expect(lines.slice(9, 14)).toEqual([
      "",
      "\t~\t\t~",
      "\t~\t\t~",
      "\t~\t\t~",
      "                ;",
    ]);
    expect(added.lineIndex).toBe(10);
    expect(entriesOf(added.text)).toHaveLength(3);
  });

  it("removes the added entry again byte for byte", () => {
    const added = addCapitalGainEntry(SALES, gains(SALES)).text;
    const last = entriesOf(added)[2];
    if (!last) throw new Error("no third entry");
    expect(removeCapitalGainEntry(added, gains(added), last)).toBe(SALES);
  });

  it("removes a first entry with the blank line after it, keeping the comment above", () => {
    const first = entriesOf(SALES)[0];
    if (!first) throw new Error("no entry");
    const lines = removeCapitalGainEntry(SALES, gains(SALES), first).split("\n");
    expect(lines.slice(0, 3)).toEqual([
      "CapGains-A/D\t{ Sales }",
      "\t\t\t{ Enter for each: cost and date, proceeds and date, code and adjustment }",
      "        -3658.22        1-15-19        { 100 Shares XOM }",
    ]);
    expect(entriesOf(lines.join("\n"))).toHaveLength(1);
  });

  it("removes only an entry's words from a line it shares, and keeps the ;", () => {
    const text = "CapGains-A/D\n -1 1-1-20 2 2-2-21 ~ ~ -3 3-3-20 4 4-4-21 B 5 ;\nL1 5 ;";
    const second = entriesOf(text)[1];
    if (!second) throw new Error("no entry");
    expect(removeCapitalGainEntry(text, gains(text), second)).toBe(
      "CapGains-A/D\n -1 1-1-20 2 2-2-21 ~ ~ ;\nL1 5 ;",
    );
  });
});

describe.runIf(releaseAvailable)("capital gains of the release's US 1040 example", () => {
  it("reads five, two and two entries", () => {
    const schema = formSchema(releaseFile("US_1040/US_1040_template.txt"));
    const fields = readReturn(releaseFile("US_1040/US_1040_example.txt"), schema);
    const counts = fields
      .filter(holdsCapitalGains)
      .map((found) => [found.key, found.list ? capitalGainEntries(found.list).length : 0]);
    expect(counts).toEqual([
      ["CapGains-A/D", 5],
      ["CapGains-B/E", 2],
      ["CapGains-C/F", 2],
      ["CapGains-G/J", 0],
      ["CapGains-H/K", 0],
      ["CapGains-I/L", 0],
    ]);
  });
});
