import interLatin from "@fontsource-variable/inter/files/inter-latin-wght-normal.woff2?no-inline";
import interSubsets from "@fontsource-variable/inter/unicode.json";

/** The first family of the text stack; the page brings its own copy. */
export const TEXT_FONT_FAMILY = "Inter";

/** The shipped file's characters (its Latin subset); the stack's next families draw the rest. */
export const TEXT_FONT_RANGE = interSubsets.latin;

/** What loading the text face needs of the page: its font set and a way to make a face. */
export interface FontPlace {
  fonts: Pick<FontFaceSet, "add">;
  makeFace: (family: string, source: string, descriptors: FontFaceDescriptors) => FontFace;
}

/** The page's own font set. */
export function pageFontPlace(): FontPlace {
  return {
    fonts: document.fonts,
    makeFace: (family, source, descriptors) => new FontFace(family, source, descriptors),
  };
}

/**
 * Adds Inter, every weight in one variable file served with the page, to the page's fonts and
 * resolves once it is ready to draw: true when it loaded, false when it could not (the text then
 * falls back to the stack's next families). Drawn before it is ready, the first screen would be
 * laid out in a fallback face and then again.
 */
export async function loadTextFont(place: FontPlace, source = interLatin): Promise<boolean> {
  try {
    const face = place.makeFace(TEXT_FONT_FAMILY, `url("${source}") format("woff2")`, {
      style: "normal",
      weight: "100 900",
      unicodeRange: TEXT_FONT_RANGE,
    });
    place.fonts.add(face);
    await face.load();
    return true;
  } catch {
    return false;
  }
}
