import { describe, expect, it } from "vitest";

import { metaPages, printedPageNumbers } from "./meta-pages";

// The page data's shapes as the release writes them: settings, comments, labels with places.
const META = [
  "Page 1",
  "",
  " TxtColor: 0 0 0.6",
  " CoordReference:  40, 750  61, 64",
  " no_zero_entries",
  "! round_to_whole_numbers",
  " Your1stName: \t 83 156",
  " CkMFJ    150 343",
  "Page 2\t\t! Sched 1-A page-1",
  " FontSz 16",
  " L35b:\t277 783 0 14.5",
  " display_without_sign",
  "Optional_Page 3\t! Form-8949 Short",
  " F8949_1aa:\t40 300",
  "Optional_Page 4",
  " AMT_L1 500 100",
].join("\n");

describe("metaPages", () => {
  it("lists each page with its labels, not its settings or comments", () => {
    expect(metaPages(META)).toEqual([
      { number: 1, optional: false, labels: ["Your1stName:", "CkMFJ"] },
      { number: 2, optional: false, labels: ["L35b:"] },
      { number: 3, optional: true, labels: ["F8949_1aa:"] },
      { number: 4, optional: true, labels: ["AMT_L1"] },
    ]);
  });

  it("reads Windows line ends as well", () => {
    expect(metaPages(META.replace(/\n/g, "\r\n")).map((page) => page.labels.length)).toEqual([
      2, 1, 1, 1,
    ]);
  });
});

describe("printedPageNumbers", () => {
  const pages = metaPages(META);

  it.each([
    ["no optional page asked for", "L1 = 3\n", [1, 2]],
    ["an optional page asked for", "PDFpage: 4 4\nAMT_L1 = 2\nEndPDFpage.\n", [1, 2, 4]],
    [
      "optional pages by their order, repeats kept as asked",
      "PDFpage: 4 17\nEndPDFpage.\nPDFpage: 3 15\nA 1\nEndPDFpage.\nPDFpage:  3 15\nA 2\nEndPDFpage.\n",
      [1, 2, 3, 3, 4],
    ],
  ])("prints every page that always prints, then %s", (_, results, expected) => {
    expect(printedPageNumbers(pages, results)).toEqual(expected);
  });
});
