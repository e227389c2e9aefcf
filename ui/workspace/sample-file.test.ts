import { describe, expect, it } from "vitest";

import { isSampleFile } from "./sample-file";

const SHIPPED = "/usr/lib/quillix/vendor/opentaxsolver/2025";
const HOME = "/home/ann";

describe("isSampleFile", () => {
  it.each([
    {
      path: `${SHIPPED}/tax_form_files/US_1040/US_1040_template.txt`,
      otsRoot: "__bundled__",
      sample: true,
    },
    { path: `${SHIPPED}/tax_form_files/US_1040/x.txt`, otsRoot: "/opt/ots", sample: true },
    {
      path: "/opt/ots/tax_form_files/US_1040/US_1040_example.txt",
      otsRoot: "/opt/ots",
      sample: true,
    },
    {
      path: "/opt/ots/tax_form_files/US_1040/US_1040_example.txt",
      otsRoot: "/opt/ots/",
      sample: true,
    },
    {
      path: `${HOME}/OTS/tax_form_files/CA_540/CA_540_example.txt`,
      otsRoot: "~/OTS",
      sample: true,
    },
    {
      path: "/opt/ots/tax_form_files/US_1040/US_1040_example.txt",
      otsRoot: "  /opt/ots  ",
      sample: true,
    },
    // The user's own returns, even inside the OpenTaxSolver folder but outside its forms.
    { path: "/opt/ots/my_return.txt", otsRoot: "/opt/ots", sample: false },
    { path: "/opt/ots/tax_form_files_mine/r.txt", otsRoot: "/opt/ots", sample: false },
    { path: `${HOME}/taxes/federal.txt`, otsRoot: "/opt/ots", sample: false },
    // A relative folder setting names no place the page can tell.
    { path: "/opt/ots/tax_form_files/r.txt", otsRoot: "ots", sample: false },
  ])("$path with the folder $otsRoot: $sample", ({ path, otsRoot, sample }) => {
    expect(isSampleFile(path, otsRoot, SHIPPED, HOME)).toBe(sample);
  });
});
