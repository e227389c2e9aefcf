import { describe, expect, it } from "vitest";

import { releaseAvailable, releaseFile, releaseFormFiles } from "../test/release";
import { formSchema } from "./form-schema";
import { lineName } from "./line-name";
import { readReturn } from "./read-return";

describe("lineName", () => {
  it.each([
    ["L1a", "Line 1a"],
    ["L25", "Line 25"],
    ["L35b:", "Line 35b"],
    ["L22aii", "Line 22a(ii)"],
    ["L22biii", "Line 22b(iii)"],
    ["S1_13", "Schedule 1, line 13"],
    ["S1_2b:", "Schedule 1, line 2b"],
    ["S2_4", "Schedule 2, line 4"],
    ["S3_6z", "Schedule 3, line 6z"],
    ["S1A_22aii", "Schedule 1-A, line 22a(ii)"],
    ["A5a", "Schedule A, line 5a"],
    ["B7a", "Schedule B, line 7a"],
    ["D4", "Schedule D, line 4"],
    ["D1ad", "Schedule D, line 1a, column (d), proceeds"],
    ["D8ae", "Schedule D, line 8a, column (e), cost"],
    ["AMTws2c", "Form 6251, line 2c"],
    ["CapGains-A/D", "Form 8949, box A or D"],
    ["f8949_spreadsheet-I/L:", "Form 8949 spreadsheet, box I or L"],
    ["SchdAI_11a", "Schedule AI, line 11a"],
    ["SecA_11d", "Section A, line 11d"],
    ["FAIWS_1a", "Federal annualized income worksheet, line 1a"],
    ["L6WS_2b", "Line 6 worksheet, line 2b"],
    ["WSII_10a", "Worksheet II, line 10a"],
    ["L1_iii_a:", "Line 1(iii), column (a)"],
    ["L1_v_c", "Line 1(v), column (c)"],
    ["L10_worksheet_L8", "Line 10 worksheet, line 8"],
    ["SchA_L22", "Schedule OR-A, line 22"],
    ["SchedA_46", "Schedule of Adjustments, line 46"],
    ["Credits_2", "Schedule of Credits, line 2"],
    ["IT196_41", "Form IT-196, line 41"],
    ["CA540_Subtr_A1a", "Schedule CA, section A, line 1a, subtractions"],
    ["CA540_Addit_C24z", "Schedule CA, section C, line 24z, additions"],
    ["CA540_P2_Sub_5a", "Schedule CA, part II, line 5a, subtractions"],
    ["CA540_P2_Add_4", "Schedule CA, part II, line 4, additions"],
    ["CA540_P2_19", "Schedule CA, part II, line 19"],
    // A key that holds one part of a line.
    ["L1h_type:", "Line 1h, type"],
    ["S1_8z_Type:", "Schedule 1, line 8z, type"],
    ["SchA_L10_Type:", "Schedule OR-A, line 10, type"],
    ["L48a_descr:", "Line 48a, description"],
    ["L48a_amnt", "Line 48a, amount"],
  ])("names %s %j", (key, name) => {
    expect(lineName(key)).toBe(name);
  });

  it.each([
    // Keys that name no line, or whose line the key does not tell without doubt.
    "GPartic",
    "CkL6bRegular",
    "Your1stName:",
    "Round_PDF_to_Whole_Dollars",
    "B7aa",
    "La",
    "L46num",
    "L4a_InjuredSpouse:",
    "L11b_PG1_FirstName:",
    "S1_1099K_err",
    "SchdAI_10a_add",
    "SchdAI_14ba",
    "SchASC_A1:",
    "D1_ForeignAcct",
    "OA_A",
    "Amnt19",
    "l1a",
    "L1A",
    "XL1",
    "L1a:b",
  ])("leaves %s without a line name", (key) => {
    expect(lineName(key)).toBeNull();
  });
});

describe.runIf(releaseAvailable)("lineName on the release's templates", () => {
  const forms = releaseFormFiles();

  it("gives no two keys of one form the same name as the cards show it", () => {
    expect(forms.length).toBeGreaterThan(20);
    for (const { template } of forms) {
      const text = releaseFile(template);
      const byName = new Map<string, string>();
      for (const { key, label } of readReturn(text, formSchema(text))) {
        // A key that occurs twice (Rollover after L4b and after L5b) is one name.
        const name = lineName(key) ?? label;
        const other = byName.get(name);
        expect(other === undefined || other === key, `${template}: ${key} and ${other}`).toBe(true);
        byName.set(name, key);
      }
    }
  });

  it("names every key that starts with a line's number, but for those the key leaves in doubt", () => {
    const unnamed = new Set<string>();
    for (const { template } of forms) {
      const text = releaseFile(template);
      for (const { key } of readReturn(text, formSchema(text)))
        if (/^(L|S\d_|S1A_|A|B|D|SchdAI_|SchedA_|Credits_|SchA_L)\d/.test(key) && !lineName(key))
          unnamed.add(key);
    }
    // A word after the line's number (L4a_InjuredSpouse:, D2_1-LivedYonkers, S1_1099K_err), or a
    // letter more than a line has (B7aa, Form 5805's SchdAI_14ba).
    const doubtful = /^(B7aa|L46num|SchdAI_14[bd][a-d])$|_(add|err)$|\d[a-z]?_\d?-?[A-Z]/;
    expect([...unnamed].filter((key) => !doubtful.test(key))).toEqual([]);
  });
});
