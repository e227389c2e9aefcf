import { describe, expect, it } from "vitest";

import { loadTextFont, TEXT_FONT_FAMILY, TEXT_FONT_RANGE, type FontPlace } from "./text-font";

interface MadeFace {
  family: string;
  source: string;
  descriptors: FontFaceDescriptors;
}

/** A page's fonts whose one face loads as `load` says; records what was made and added. */
function fakePlace(load: () => Promise<unknown>, make?: () => never) {
  const made: MadeFace[] = [];
  const added: unknown[] = [];
  const place: FontPlace = {
    fonts: {
      add(face) {
        added.push(face);
        return this as unknown as FontFaceSet;
      },
    },
    makeFace(family, source, descriptors) {
      if (make) make();
      made.push({ family, source, descriptors });
      return { load } as unknown as FontFace;
    },
  };
  return { place, made, added };
}

describe("loadTextFont", () => {
  it("adds Inter, every weight of the shipped Latin file, and resolves once it has loaded", async () => {
    let finish: () => void = () => undefined;
    const { place, made, added } = fakePlace(
      () => new Promise<void>((resolve) => (finish = resolve)),
    );
    let settled: boolean | null = null;
    const loading = loadTextFont(place, "/assets/inter.woff2").then((ok) => (settled = ok));

    expect(made).toEqual([
      {
        family: TEXT_FONT_FAMILY,
        source: 'url("/assets/inter.woff2") format("woff2")',
        descriptors: { style: "normal", weight: "100 900", unicodeRange: TEXT_FONT_RANGE },
      },
    ]);
    expect(added).toHaveLength(1);
    await Promise.resolve();
    expect(settled).toBeNull();
    finish();
    await loading;
    expect(settled).toBe(true);
  });

  it.each([
    ["the file does not load", fakePlace(() => Promise.reject(new Error("NetworkError")))],
    [
      "the face cannot be made",
      fakePlace(
        () => Promise.resolve(),
        () => {
          throw new SyntaxError("bad source");
        },
      ),
    ],
  ])("resolves false, without failing, when %s", async (_case, { place }) => {
    await expect(loadTextFont(place, "/assets/inter.woff2")).resolves.toBe(false);
  });

  it("names the file the build ships by default", async () => {
    const { place, made } = fakePlace(() => Promise.resolve());
    await loadTextFont(place);
    expect(made[0]?.source).toMatch(
      /^url\("[^"]*inter-latin-wght-normal[^"]*"\) format\("woff2"\)$/,
    );
  });
});
