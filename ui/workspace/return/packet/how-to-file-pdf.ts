import type { PDFDocument, PDFFont } from "@cantoo/pdf-lib";

import type { HowToFilePage } from "../../../tax-return";

// "How to file" drawn on US Letter pages in the PDF's standard Helvetica, which prints the
// Latin-1 letters only: any other letter of a name prints as "?".

const LETTER: [number, number] = [612, 792];
const MARGIN = 64;
const WIDTH = LETTER[0] - 2 * MARGIN;
const BODY = 11;
const LEADING = 15;
const SECTION_GAP = 11;

function printable(text: string): string {
  return text
    .replace(/[\u2018\u2019]/g, "'")
    .replace(/[\u201c\u201d]/g, '"')
    .replace(/[\u2013\u2014]/g, "-")
    .replace(/[^\x20-\x7e\xa0-\xff\u2022]/g, "?");
}

/** `text` broken into lines no wider than `width` at `size`. */
function wrapped(text: string, font: PDFFont, size: number, width: number): string[] {
  const lines: string[] = [];
  let line = "";
  for (const word of printable(text).split(" ")) {
    const longer = line === "" ? word : `${line} ${word}`;
    if (line !== "" && font.widthOfTextAtSize(longer, size) > width) {
      lines.push(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (line !== "") lines.push(line);
  return lines;
}

/** Adds the page's words to `pdf` as its first pages; returns how many pages they took. */
export async function drawHowToFile(pdf: PDFDocument, page: HowToFilePage): Promise<number> {
  const { StandardFonts, rgb } = await import("@cantoo/pdf-lib");
  const regular = await pdf.embedFont(StandardFonts.Helvetica);
  const bold = await pdf.embedFont(StandardFonts.HelveticaBold);
  const ink = rgb(0.1, 0.1, 0.12);
  let pages = 0;
  let sheet = pdf.insertPage(pages++, LETTER);
  let y = LETTER[1] - MARGIN;

  const room = (height: number) => {
    if (y - height >= MARGIN) return;
    sheet = pdf.insertPage(pages++, LETTER);
    y = LETTER[1] - MARGIN;
  };
  const write = (text: string, font: PDFFont, size: number, indent = 0) => {
    for (const line of wrapped(text, font, size, WIDTH - indent)) {
      room(size + 4);
      y -= size + 4;
      sheet.drawText(line, { x: MARGIN + indent, y, size, font, color: ink });
    }
  };

  write(page.title, bold, 22);
  y -= 4;
  write(page.subtitle, regular, 13);
  for (const section of page.sections) {
    y -= SECTION_GAP;
    room(LEADING * 3);
    write(section.heading, bold, 13);
    y -= 2;
    for (const line of section.lines) {
      room(BODY + 4);
      sheet.drawText("\u2022", {
        x: MARGIN + 2,
        y: y - BODY - 4,
        size: BODY,
        font: regular,
        color: ink,
      });
      write(line, regular, BODY, 14);
      // A little air between paragraphs; the list of forms stays compact.
      if (section !== page.sections[0]) y -= 3;
    }
  }
  return pages;
}
