/**
 * A form's page data (`<name>_meta.dat`) with one page per entry, each listing its labels at a
 * made-up place; pages from `optionalFrom` on are printed only on request.
 */
export function pageData(labelsByPage: readonly string[][], optionalFrom = Infinity): string {
  return labelsByPage
    .map((labels, index) => {
      const number = index + 1;
      const heading = number >= optionalFrom ? `Optional_Page ${number}` : `Page ${number}`;
      return [heading, ...labels.map((label) => ` ${label}  100 200`)].join("\n");
    })
    .join("\n");
}

/**
 * The labels of the US 1040's always-printed pages in the release's shape, one of its own and one
 * name header per schedule: the form (1-2), Schedules 1 (3-4), 1-A (5-6), 2 (7-8), 3, A and B.
 */
export const US_1040_PAGE_LABELS: readonly string[][] = [
  ["Your1stName:", "L1z"],
  ["L35a"],
  ["YourNames:", "S1_1"],
  ["S1_11"],
  ["YourNames:", "S1A_1"],
  ["S1A_22a"],
  ["YourNames:", "S2_1a"],
  ["S2_17a"],
  ["YourNames:", "S3_1"],
  ["YourNames:", "A1"],
  ["YourNames:", "B1_1"],
];
