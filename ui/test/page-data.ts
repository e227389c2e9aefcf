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
