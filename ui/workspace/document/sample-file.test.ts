import { describe, expect, it } from "vitest";

import { isSampleFile, isSampleFileReally } from "./sample-file";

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

describe("isSampleFileReally", () => {
  // What the file system calls each name: a link to the release, a folder spelt in other letters.
  const REAL: Record<string, string> = {
    "/home/ann/ots-link/tax_form_files": "/opt/ots/tax_form_files",
    "/opt/ots/tax_form_files": "/opt/ots/tax_form_files",
    "/home/ann/ots-link/tax_form_files/US_1040/US_1040_example.txt":
      "/opt/ots/tax_form_files/US_1040/US_1040_example.txt",
    "/opt/ots/tax_form_files/US_1040/US_1040_example.txt":
      "/opt/ots/tax_form_files/US_1040/US_1040_example.txt",
    "/home/ann/taxes/mine.txt": "/home/ann/taxes/mine.txt",
    "C:\\OTS/tax_form_files": "C:\\OTS\\tax_form_files",
    "c:\\ots\\TAX_FORM_FILES\\example.txt": "C:\\OTS\\tax_form_files\\example.txt",
  };
  const realPath = (path: string) => Promise.resolve(REAL[path] ?? null);

  it.each([
    // The folder chosen through a link, the example opened by its real path.
    ["/opt/ots/tax_form_files/US_1040/US_1040_example.txt", "/home/ann/ots-link", true],
    // The folder chosen by its real path, the example opened through the link.
    ["/home/ann/ots-link/tax_form_files/US_1040/US_1040_example.txt", "/opt/ots", true],
    ["c:\\ots\\TAX_FORM_FILES\\example.txt", "C:\\OTS", true],
    ["/home/ann/taxes/mine.txt", "/home/ann/ots-link", false],
    // Nothing there to name: only the path as given counts.
    ["/gone/tax_form_files/r.txt", "/home/ann/ots-link", false],
  ])("%s with the folder %s: %s", async (path, otsRoot, sample) => {
    expect(await isSampleFileReally(path, otsRoot, SHIPPED, HOME, realPath)).toBe(sample);
  });

  it("compares the paths as given where the window cannot name them", async () => {
    const failing = () => Promise.reject(new Error("no window"));
    const example = "/opt/ots/tax_form_files/US_1040/US_1040_example.txt";
    expect(await isSampleFileReally(example, "/opt/ots", SHIPPED, HOME, failing)).toBe(true);
    expect(await isSampleFileReally(example, "/home/ann/ots-link", SHIPPED, HOME, failing)).toBe(
      false,
    );
  });
});
