/** A page's size at one scale: points (1/72 inch) for a PDF page, pixels for its picture. */
export interface PageSize {
  width: number;
  height: number;
}

/** The resolution a page is drawn at for the printer: fine print on the forms stays sharp. */
export const PRINT_DOTS_PER_INCH = 150;

/** The most pixels one page's picture may have, so that an oversized page cannot exhaust memory. */
export const MAX_PAGE_PIXELS = 16_000_000;

const POINTS_PER_INCH = 72;

/**
 * The scale, in pixels per point, that draws a page at `dotsPerInch`, lowered as needed so that
 * its picture has at most `maxPixels`. A page with no area keeps the plain resolution.
 */
export function printScale(
  page: PageSize,
  dotsPerInch: number = PRINT_DOTS_PER_INCH,
  maxPixels: number = MAX_PAGE_PIXELS,
): number {
  const wanted = dotsPerInch / POINTS_PER_INCH;
  const area = page.width * page.height;
  if (!(area > 0)) return wanted;
  return Math.min(wanted, Math.sqrt(maxPixels / area));
}

/** The whole pixels of a page's picture at `scale`: at least one either way. */
export function pictureSize(page: PageSize, scale: number): PageSize {
  return {
    width: Math.max(1, Math.floor(page.width * scale)),
    height: Math.max(1, Math.floor(page.height * scale)),
  };
}
