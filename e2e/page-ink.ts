// Where the ink lies on a PDF's pages, read from poppler's pdftoppm at a low resolution: enough to
// tell a blank or cut page from a whole one.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

/** One page's picture and the box around its ink, in pixels of that picture. */
export interface PageInk {
  width: number;
  height: number;
  /** Pixels darker than mid-grey. */
  inked: number;
  /** The smallest box holding every inked pixel; null on a blank page. */
  box: { left: number; top: number; right: number; bottom: number } | null;
}

// A binary greyscale PGM ("P5", 8 bits), as pdftoppm -gray writes it.
function readPgm(bytes: Buffer): { width: number; height: number; pixels: Buffer } {
  const header = bytes.toString("latin1", 0, 64).match(/^P5\s+(\d+)\s+(\d+)\s+(\d+)\s/);
  if (header === null) throw new Error("not a binary PGM picture");
  const [whole, width, height] = header;
  return {
    width: Number(width),
    height: Number(height),
    pixels: bytes.subarray(whole.length),
  };
}

function inkOf(bytes: Buffer): PageInk {
  const { width, height, pixels } = readPgm(bytes);
  let inked = 0;
  let [left, top, right, bottom] = [width, height, -1, -1];
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      if ((pixels[y * width + x] ?? 255) >= 128) continue;
      inked += 1;
      left = Math.min(left, x);
      top = Math.min(top, y);
      right = Math.max(right, x);
      bottom = Math.max(bottom, y);
    }
  }
  return { width, height, inked, box: inked === 0 ? null : { left, top, right, bottom } };
}

/** The ink of every page of the PDF at `pdfPath`, drawn at `dotsPerInch`, in page order. */
export function pageInk(pdfPath: string, dotsPerInch: number): PageInk[] {
  const dir = mkdtempSync(join(tmpdir(), "quillix-ink-"));
  try {
    // The filled forms draw well but make poppler complain of each page's graphics state.
    execFileSync("pdftoppm", ["-gray", "-r", String(dotsPerInch), pdfPath, join(dir, "page")], {
      stdio: "ignore",
    });
    // pdftoppm numbers pages with as many digits as the last one needs.
    return readdirSync(dir)
      .filter((name) => name.endsWith(".pgm"))
      .sort()
      .map((name) => inkOf(readFileSync(join(dir, name))));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/** Each page's size in points, as poppler's pdfinfo reads it. */
export function pageSizes(pdfPath: string): { width: number; height: number }[] {
  const info = execFileSync("pdfinfo", ["-f", "1", "-l", "100000", pdfPath], { encoding: "utf8" });
  return [...info.matchAll(/^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts/gm)].map((found) => ({
    width: Number(found[1]),
    height: Number(found[2]),
  }));
}
