import { describe, expect, it } from "vitest";
import { FORM_CATALOG, findForm, formsInCategory } from "./form-catalog";

describe("FORM_CATALOG", () => {
  it("lists 25 forms with unique ids, federal rows first", () => {
    expect(FORM_CATALOG).toHaveLength(25);
    expect(new Set(FORM_CATALOG.map((row) => row.id)).size).toBe(25);
    expect(FORM_CATALOG.map((row) => row.category)).toEqual([
      ...Array<string>(13).fill("Federal"),
      ...Array<string>(12).fill("State"),
    ]);
  });

  it.each([
    [
      0,
      [
        "us-1040",
        "US 1040",
        "taxsolve_US_1040_2025",
        "tax_form_files/US_1040/US_1040_template.txt",
        "US_1040_2025.txt",
      ],
    ],
    [
      1,
      [
        "us-1040-sched-c",
        "Schedule C",
        "taxsolve_US_1040_Sched_C_2025",
        "tax_form_files/US_1040_Sched_C/US_1040Sched_C_2025_template.txt",
        "US_1040Sched_C_2025.txt",
      ],
    ],
    [
      2,
      [
        "us-1040-sched-se",
        "Schedule SE",
        "taxsolve_US_1040_Sched_SE_2025",
        "tax_form_files/US_1040_Sched_SE/US_1040_Sched_SE_template.txt",
        "US_1040_Sched_SE_2025.txt",
      ],
    ],
    [
      6,
      [
        "form-8606",
        "Form 8606",
        "taxsolve_f8606",
        "tax_form_files/Form_8606/Form_8606_template.txt",
        "Form_8606_2025.txt",
      ],
    ],
    [
      12,
      [
        "hsa-8889",
        "HSA Form 8889",
        "taxsolve_HSA_f8889",
        "tax_form_files/HSA_Form_8889/HSA_Form_8889_template.txt",
        "HSA_Form_8889_2025.txt",
      ],
    ],
    [
      13,
      [
        "az-140",
        "Arizona 140",
        "taxsolve_AZ_140_2025",
        "tax_form_files/AZ_140/AZ_140_2022_template.txt",
        "AZ_140_2025.txt",
      ],
    ],
    [
      14,
      [
        "ca-540",
        "California 540",
        "taxsolve_CA_540_2025",
        "tax_form_files/CA_540/CA_540_2025_template.txt",
        "CA_540_2025.txt",
      ],
    ],
    [
      15,
      [
        "ca-5805",
        "California Form 5805",
        "taxsolve_CA_5805_2025",
        "tax_form_files/Form_CA_5805/Form_5805_template.txt",
        "CA_5805_2025.txt",
      ],
    ],
    [
      16,
      [
        "ma-1",
        "Massachusetts Form 1",
        "taxsolve_MA_1_2025",
        "tax_form_files/MA_1/ma_1_2025_template.txt",
        "MA_1_2025.txt",
      ],
    ],
    [
      17,
      [
        "mi-1040",
        "Michigan 1040",
        "taxsolve_MI_1040_2025",
        "tax_form_files/MI_1040/MI_1040_2024_template.txt",
        "MI_1040_2025.txt",
      ],
    ],
    [
      18,
      [
        "nc-d400",
        "North Carolina D-400",
        "taxsolve_NC_D400_2025",
        "tax_form_files/NC_D400/NC_400_2025_template.txt",
        "NC_400_2025.txt",
      ],
    ],
    [
      24,
      [
        "va-760",
        "Virginia 760",
        "taxsolve_VA_760_2025",
        "tax_form_files/VA_760/VA_760_2025_template.txt",
        "VA_760_2025.txt",
      ],
    ],
  ])(
    "row %i holds the irregular names as written",
    (index, [id, title, solver, template, file]) => {
      expect(FORM_CATALOG[index]).toEqual({
        id,
        category: index < 13 ? "Federal" : "State",
        title,
        solverName: solver,
        templatePath: template,
        defaultFileName: file,
      });
    },
  );

  it("ids are lower-case words joined by hyphens", () => {
    for (const row of FORM_CATALOG) {
      expect(row.id).toMatch(/^[a-z0-9]+(-[a-z0-9]+)*$/);
      expect(row.templatePath.startsWith("tax_form_files/")).toBe(true);
    }
  });
});

describe("findForm", () => {
  it.each([
    ["or-40", "Oregon 40"],
    ["ca-540", "California 540"],
    ["ca-5805", "California Form 5805"],
    ["az-140", "Arizona 140"],
    ["mi-1040", "Michigan 1040"],
    ["form-8995", "Form 8995"],
    ["US-1040-SCHED-C", "US 1040"],
    ["", "US 1040"],
    ["unknown", "US 1040"],
    [" or-40", "US 1040"],
  ])("finds %j as %j", (id, title) => {
    expect(findForm(id).title).toBe(title);
  });

  it("returns the catalog row itself", () => {
    expect(findForm("pa-40")).toBe(FORM_CATALOG[23]);
  });
});

describe("formsInCategory", () => {
  it("gives 13 federal and 12 state rows in catalog order", () => {
    const federal = formsInCategory("Federal");
    const state = formsInCategory("State");
    expect(federal).toHaveLength(13);
    expect(state.map((row) => row.id)).toEqual([
      "az-140",
      "ca-540",
      "ca-5805",
      "ma-1",
      "mi-1040",
      "nc-d400",
      "nj-1040",
      "ny-it201",
      "oh-it1040",
      "or-40",
      "pa-40",
      "va-760",
    ]);
    expect([...federal, ...state]).toEqual(FORM_CATALOG);
  });
});
