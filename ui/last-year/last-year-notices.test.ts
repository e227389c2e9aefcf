import { describe, expect, it } from "vitest";

import { findForm } from "../catalog";
import {
  carriedLine,
  keyName,
  leftLine,
  shownNotice,
  startedNotice,
  unreadableMessage,
} from "./last-year-notices";

describe("last-year texts", () => {
  const us = findForm("us-1040");

  it.each([
    [
      startedNotice("US_1040_example.txt", us, 17),
      'New US 1040 return started from "US_1040_example.txt": 17 fields carried over, last year\'s values shown beside the fields. Nothing is saved until you save it.',
    ],
    [
      startedNotice("a.txt", us, 1),
      'New US 1040 return started from "a.txt": 1 field carried over, last year\'s values shown beside the fields. Nothing is saved until you save it.',
    ],
    [shownNotice("a.txt"), 'Last year\'s values from "a.txt" are shown beside the fields.'],
    [
      unreadableMessage("/home/a/2024.txt", "No such file."),
      'Last year\'s return "/home/a/2024.txt" could not be read: No such file.',
    ],
    [
      carriedLine(["Status", "Your1stName:", "Town/City:"]),
      "Carried over: Status, Your1stName, Town/City.",
    ],
    [
      leftLine(["ApplyTo2024", "CkMoreThan_4_Dependents:"], us),
      "Not in the 2025 US 1040, left behind: ApplyTo2024, CkMoreThan_4_Dependents.",
    ],
  ])("%s", (text, expected) => {
    expect(text).toBe(expected);
  });

  it.each([
    ["Your1stName:", "Your1stName"],
    ["L1a", "L1a"],
    ["S1_8z:", "S1_8z"],
  ])("names %s as %s", (key, name) => {
    expect(keyName(key)).toBe(name);
  });
});
