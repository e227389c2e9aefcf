import { describe, expect, it } from "vitest";

import { releaseAvailable, releaseFile } from "../test/release";
import { formSchema } from "../template";
import { withLastYearResults } from "./last-year-folder";

const NONE = { federalResultsPath: null, oregonResults: null };

describe.runIf(releaseAvailable)("withLastYearResults on the release's templates", () => {
  it("points the 1040's D6 at last year's 1040 results, quoted where a blank would end it", () => {
    const template = releaseFile("US_1040/US_1040_template.txt");
    const schema = formSchema(template);
    const plain = withLastYearResults("us-1040", template, schema, {
      ...NONE,
      federalResultsPath: "/home/ann/2024/US_1040_2024_out.txt",
    });
    expect(plain.filled).toEqual(["D6"]);
    expect(plain.text).toMatch(/^D6\s+\/home\/ann\/2024\/US_1040_2024_out\.txt ;/m);
    const spaced = withLastYearResults("us-1040", template, schema, {
      ...NONE,
      federalResultsPath: "/home/ann/taxes 2024/US_1040_2024_out.txt",
    });
    expect(spaced.text).toMatch(/^D6\s+"\/home\/ann\/taxes 2024\/US_1040_2024_out\.txt" ;/m);
    // Nothing else of the template moved.
    expect(spaced.text.split("\n").length).toBe(template.split("\n").length);
  });

  it("puts last year's Oregon refund applied to this year into Oregon 40's line 34", () => {
    const template = releaseFile("OR_40/OR_40_2025_template.txt");
    const given = withLastYearResults("or-40", template, formSchema(template), {
      ...NONE,
      oregonResults: "L47 = 120.00\nL48 = 80.00  Applied to 2025 estimated tax\n",
    });
    expect(given.filled).toEqual(["L34"]);
    expect(given.text).toMatch(/^L34 80\.00 ;/m);
  });

  it.each([
    ["no results of last year", "or-40", NONE],
    [
      "an Oregon refund none of which was applied",
      "or-40",
      { ...NONE, oregonResults: "L48 = 0.00\n" },
    ],
    [
      "another form",
      "us-1040-sched-c",
      { ...NONE, federalResultsPath: "/home/ann/2024/a_out.txt" },
    ],
  ])("leaves the new return as it is for %s", (_, formId, last) => {
    const template = releaseFile(
      formId === "or-40"
        ? "OR_40/OR_40_2025_template.txt"
        : "US_1040_Sched_C/US_1040Sched_C_2025_template.txt",
    );
    expect(withLastYearResults(formId, template, formSchema(template), last)).toEqual({
      text: template,
      filled: [],
    });
  });
});
