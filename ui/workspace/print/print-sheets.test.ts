// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { PRINT_SHEETS_CLASS, printPictures } from "./print-sheets";

const pictures = [new Blob(["one"]), new Blob(["two"]), new Blob(["three"])];

/** What the document held while print() ran. */
let seen: { images: string[]; alts: string[] } | null = null;

function sheetsInDocument() {
  return document.querySelectorAll(`.${PRINT_SHEETS_CLASS}`);
}

function lookAtSheets(): void {
  const images = [...document.querySelectorAll<HTMLImageElement>(`.${PRINT_SHEETS_CLASS} img`)];
  seen = { images: images.map((image) => image.src), alts: images.map((image) => image.alt) };
}

beforeEach(() => {
  seen = null;
  let made = 0;
  // jsdom makes no object URLs and decodes no pictures.
  URL.createObjectURL = vi.fn(() => `blob:quillix://localhost/${(made += 1)}`);
  URL.revokeObjectURL = vi.fn();
  HTMLImageElement.prototype.decode = () => Promise.resolve();
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe("printPictures", () => {
  it("prints one sheet for each picture, in order, then takes them out again", async () => {
    vi.spyOn(window, "print").mockImplementation(lookAtSheets);
    await printPictures(pictures, "the US 1040 forms");
    expect(seen).toEqual({
      images: [
        "blob:quillix://localhost/1",
        "blob:quillix://localhost/2",
        "blob:quillix://localhost/3",
      ],
      alts: ["the US 1040 forms, page 1", "the US 1040 forms, page 2", "the US 1040 forms, page 3"],
    });
    expect(sheetsInDocument()).toHaveLength(0);
    expect(vi.mocked(URL.revokeObjectURL).mock.calls.map(([url]) => url)).toEqual(seen?.images);
  });

  it("keeps the sheets until a print that returns a promise has ended", async () => {
    let end = () => {};
    vi.spyOn(window, "print").mockImplementation(
      () => new Promise<void>((resolve) => (end = resolve)) as unknown as void,
    );
    const printing = printPictures(pictures, "forms");
    await vi.waitFor(() => expect(window.print).toHaveBeenCalled());
    expect(sheetsInDocument()).toHaveLength(1);
    end();
    await printing;
    expect(sheetsInDocument()).toHaveLength(0);
  });

  it.each([
    [
      "print() fails",
      () =>
        vi.spyOn(window, "print").mockImplementation(() => {
          throw new Error("no printer");
        }),
      "no printer",
    ],
    [
      "a picture cannot be decoded",
      () => {
        vi.spyOn(window, "print");
        HTMLImageElement.prototype.decode = () => Promise.reject(new Error("bad picture"));
      },
      "bad picture",
    ],
  ])("takes the sheets out when %s", async (_case, arrange, reason) => {
    arrange();
    await expect(printPictures(pictures, "forms")).rejects.toThrow(reason);
    expect(sheetsInDocument()).toHaveLength(0);
    expect(URL.revokeObjectURL).toHaveBeenCalledTimes(
      vi.mocked(URL.createObjectURL).mock.calls.length,
    );
  });
});
