import { PDFDocument } from "@cantoo/pdf-lib";
import { beforeEach, describe, expect, it } from "vitest";

import { NO_RECORD, type Standing } from "../../../tax-return";
import { installFakeBridge, type FakeBridge } from "../../../test/fake-bridge";
import { US_1040_PAGE_LABELS, pageData } from "../../../test/page-data";
import type { ReturnFolder, ReturnForm } from "../return-files";
import {
  NO_PACKET,
  PACKET_TIMED_OUT,
  makePackets,
  needsFilling,
  packetProblem,
  packetsToPrint,
} from "./make-packet";

// Each filled page is told apart by its width: 500 + its page number for the 1040, 700 + for
// Schedule C, 800 + for Oregon's. "How to file" is a US Letter page, 612 points wide.
async function pdfOfWidths(widths: readonly number[]): Promise<string> {
  const pdf = await PDFDocument.create();
  for (const width of widths) pdf.addPage([width, 792]);
  return Buffer.from(await pdf.save()).toString("base64");
}

// The 1040's eleven pages; only the form, Schedule 1's first page and Schedule B hold values.
const US_1040_META = pageData(US_1040_PAGE_LABELS);
const US_1040_RESULTS =
  "Status = Married/Joint\nYour1stName: Fred\nYourNames: Fred Sample\nL1z = 100\nS1_1 = 5\nB1_1 = 7\nL37 = 1701.12\nState: OR\n";
const OR_META = pageData(Array.from({ length: 13 }, (_, index) => ["YourLName:", `L${index}`]));

function returnForm(
  formId: string,
  fileName: string,
  resultsText: string,
  filled = 20,
): ReturnForm {
  return {
    formId,
    fileName,
    path: `/r/${fileName}`,
    text: "",
    fileModified: 1,
    resultsText,
    resultsModified: 10,
    filledModified: filled,
    template: null,
    schema: null,
  };
}

const FOLDER: ReturnFolder = {
  folder: "/r",
  forms: new Map([
    ["us-1040", returnForm("us-1040", "US_1040_2025.txt", US_1040_RESULTS)],
    ["us-1040-sched-c", returnForm("us-1040-sched-c", "US_1040Sched_C_2025.txt", "L1 = 3\n")],
    ["or-40", returnForm("or-40", "OR_40_2025.txt", "L1 = 1\nL46 = 87\n")],
  ]),
  record: NO_RECORD,
  packets: [],
};

let bridge: FakeBridge;

beforeEach(async () => {
  bridge = installFakeBridge();
  const pdfs: Record<string, string> = {
    "/r/US_1040_2025_out.pdf": await pdfOfWidths(Array.from({ length: 11 }, (_, i) => 501 + i)),
    "/r/US_1040Sched_C_2025_out.pdf": await pdfOfWidths([701, 702]),
    "/r/OR_40_2025_out.pdf": await pdfOfWidths(Array.from({ length: 13 }, (_, i) => 801 + i)),
  };
  bridge.answerWith("read_pdf_file", ({ path }) => {
    const content = pdfs[path as string];
    if (content === undefined)
      throw `Could not read PDF ${String(path)}: No such file or directory.`;
    return { path, content };
  });
  const metas: Record<string, string> = {
    "src/formdata/f1040_meta.dat": US_1040_META,
    "src/formdata/OR_40_meta.dat": OR_META,
  };
  bridge.answerWith("read_template", ({ templatePath }) => {
    const content = metas[templatePath as string];
    if (content === undefined) throw "Could not read template: No such file or directory.";
    return { content };
  });
  bridge.answerWith("write_pdf_file", ({ path }) => ({ path }));
});

async function writtenWidths(path: string): Promise<number[]> {
  const call = bridge.calls.find(
    (made) => made.command === "write_pdf_file" && made.args.path === path,
  );
  const pdf = await PDFDocument.load(Buffer.from(call?.args.content as string, "base64"));
  return pdf.getPages().map((page) => Math.round(page.getWidth()));
}

describe("makePackets", () => {
  it("writes one packet per place, How to file first, the forms' pages in filing order", async () => {
    const made = await makePackets(FOLDER, "/ots");
    expect(made.map((packet) => [packet.path, packet.pageCount])).toEqual([
      ["/r/federal_packet.pdf", 7],
      ["/r/oregon_packet.pdf", 9],
    ]);
    // The 1040's two pages, Schedule 1's first (its second is blank), Schedule B (08), then
    // Schedule C (09); the blank Schedules 1-A, 2, 3 and A stay out.
    expect(await writtenWidths("/r/federal_packet.pdf")).toEqual([
      612, 501, 502, 503, 511, 701, 702,
    ]);
    expect(await writtenWidths("/r/oregon_packet.pdf")).toEqual([
      612, 801, 802, 803, 804, 805, 806, 807, 808,
    ]);
  });

  it("fails on a filled PDF it cannot read, writing nothing", async () => {
    bridge.fail(
      "read_pdf_file",
      "Could not read PDF /r/OR_40_2025_out.pdf: it is not a whole PDF (it has no pages).",
    );
    await expect(makePackets(FOLDER, "/ots")).rejects.toThrow(/it is not a whole PDF/);
    expect(bridge.calls.some((call) => call.command === "write_pdf_file")).toBe(false);
  });

  it("names the form whose filled PDF the library cannot read", async () => {
    bridge.answerWith("read_pdf_file", ({ path }) => ({
      path,
      // The command layer lets only whole PDFs through; one it passes may still defeat the parser.
      content: Buffer.from("%PDF-1.4\n%%EOF\n").toString("base64"),
    }));
    await expect(makePackets(FOLDER, "/ots")).rejects.toThrow(
      /^The filled forms of US 1040 cannot be read: /,
    );
  });

  it("stops at the time limit of a fill, leaving the packets as they were", async () => {
    let clock = 0;
    await expect(makePackets(FOLDER, "/ots", () => (clock += 20_000))).rejects.toThrow(
      PACKET_TIMED_OUT,
    );
    expect(bridge.calls.some((call) => call.command === "write_pdf_file")).toBe(false);
  });
});

describe("packetsToPrint", () => {
  it("joins the folder's packets, the federal first, for one print", async () => {
    const made = await makePackets(FOLDER, "/ots");
    const written = new Map(
      bridge.calls
        .filter((call) => call.command === "write_pdf_file")
        .map((call) => [call.args.path as string, call.args.content as string]),
    );
    bridge.answerWith("read_pdf_file", ({ path }) => ({
      path,
      content: written.get(path as string),
    }));
    const bytes = await packetsToPrint({
      ...FOLDER,
      packets: ["federal_packet.pdf", "oregon_packet.pdf"],
    });
    const pdf = await PDFDocument.load(bytes);
    expect(pdf.getPageCount()).toBe(made[0]!.pageCount + made[1]!.pageCount);
    expect(Math.round(pdf.getPage(made[0]!.pageCount + 1).getWidth())).toBe(801);
  });

  it("asks for the packet first where the folder holds none", async () => {
    await expect(packetsToPrint(FOLDER)).rejects.toThrow(NO_PACKET);
  });
});

describe("packetProblem and needsFilling", () => {
  const computed = (kinds: Record<string, Standing["kind"]>) =>
    new Map(Object.entries(kinds).map(([id, kind]) => [id, { kind } as Standing]));

  it("asks for Compute all while a form is not computed or out of date", () => {
    expect(
      packetProblem(
        FOLDER,
        computed({
          "us-1040": "computed",
          "us-1040-sched-c": "out-of-date",
          "or-40": "not-computed",
        }),
      ),
    ).toBe(
      "Compute all first: the packet is made of computed forms, and Schedule C and Oregon 40 are not computed or out of date.",
    );
    expect(
      packetProblem(
        FOLDER,
        computed({ "us-1040": "computed", "us-1040-sched-c": "computed", "or-40": "computed" }),
      ),
    ).toBeNull();
  });

  it("fills first where filled forms are missing or older than the results", () => {
    expect(needsFilling(FOLDER)).toBe(false);
    const stale = new Map(FOLDER.forms);
    stale.set("or-40", returnForm("or-40", "OR_40_2025.txt", "L1 = 1\n", 5));
    expect(needsFilling({ ...FOLDER, forms: stale })).toBe(true);
  });
});
