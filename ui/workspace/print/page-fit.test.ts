import { describe, expect, it } from "vitest";

import { MAX_PAGE_PIXELS, PRINT_DOTS_PER_INCH, pictureSize, printScale } from "./page-fit";

const LETTER = { width: 612, height: 792 };
const A4 = { width: 595.28, height: 841.89 };

describe("printScale", () => {
  it.each([
    ["Letter", LETTER, 150, 1275, 1650],
    ["A4", A4, 150, 1240, 1753],
    ["Letter at 300 dpi", LETTER, 300, 2550, 3300],
    ["a landscape Letter page", { width: 792, height: 612 }, 150, 1650, 1275],
  ])("draws %s at the asked resolution", (_name, page, dpi, width, height) => {
    expect(pictureSize(page, printScale(page, dpi))).toEqual({ width, height });
  });

  it("draws at the print resolution unless told otherwise", () => {
    expect(printScale(LETTER)).toBe(PRINT_DOTS_PER_INCH / 72);
  });

  it.each([
    ["a poster", { width: 2384, height: 3370 }],
    ["a long strip", { width: 612, height: 200_000 }],
  ])("lowers the resolution of %s to the pixel limit", (_name, page) => {
    const { width, height } = pictureSize(page, printScale(page));
    expect(width * height).toBeLessThanOrEqual(MAX_PAGE_PIXELS);
    expect(width * height).toBeGreaterThan(MAX_PAGE_PIXELS * 0.99);
    // The same shape: nothing of the page is cut.
    expect(width / height).toBeCloseTo(page.width / page.height, 2);
  });

  it("keeps the plain resolution for a page with no area", () => {
    expect(printScale({ width: 0, height: 792 }, 150)).toBe(150 / 72);
  });
});

describe("pictureSize", () => {
  it("gives every page at least one pixel either way", () => {
    expect(pictureSize({ width: 0.1, height: 0 }, 2)).toEqual({ width: 1, height: 1 });
  });
});
