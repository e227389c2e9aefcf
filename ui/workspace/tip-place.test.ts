import { describe, expect, it } from "vitest";

import { tipPlace } from "./tip-place";

describe("tipPlace", () => {
  const tip = { width: 120, height: 30 };
  it.each([
    [
      "under the control, left edges together",
      { left: 20, top: 100, width: 80, height: 36 },
      { left: 20, top: 142 },
    ],
    [
      "moved in from the right edge",
      { left: 950, top: 100, width: 40, height: 36 },
      { left: 876, top: 142 },
    ],
    [
      "kept off the left edge",
      { left: -10, top: 100, width: 40, height: 36 },
      { left: 4, top: 142 },
    ],
    [
      "above the control at the window's foot",
      { left: 20, top: 740, width: 80, height: 36 },
      { left: 20, top: 704 },
    ],
  ])("puts the tip %s", (_, anchor, place) => {
    expect(tipPlace(anchor, tip, 1000, 800)).toEqual(place);
  });
});
