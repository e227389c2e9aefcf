import type { PDFDocument, PDFPage } from "@cantoo/pdf-lib";

import { readPdfFile, readTemplate, writePdfFile } from "../../../bridge";
import { findForm, formPagesName } from "../../../catalog";
import {
  filledName,
  howToFilePage,
  inCatalogOrder,
  listed,
  metaPages,
  packetFileName,
  packetPlans,
  placeName,
  resultsValues,
  type MetaPage,
  type PacketForm,
  type PacketPlan,
  type Standing,
} from "../../../tax-return";
import { inFolder } from "../../file-paths";
import type { ReturnFolder, ReturnForm } from "../return-files";
import { drawHowToFile } from "./how-to-file-pdf";

// "Make the packet": one PDF per place the return is mailed to, of the computed forms' filled
// pages in filing order behind a "How to file" page, written beside the return's files.

/** One packet as written. */
export interface MadePacket {
  place: string;
  path: string;
  pageCount: number;
  plan: PacketPlan;
}

/** "Federal", or the state's postal code, which the state forms' ids begin with. */
function placeOf(formId: string): string {
  return findForm(formId).category === "Federal"
    ? "Federal"
    : (formId.split("-")[0] ?? "").toUpperCase();
}

/** Why the return cannot make its packet yet, or null when it can. */
export function packetProblem(
  current: ReturnFolder,
  standings: ReadonlyMap<string, Standing> | undefined,
): string | null {
  if (current.forms.size === 0)
    return "The return has no forms yet: add them, compute all, then make the packet.";
  const unready = inCatalogOrder(current.forms.keys())
    .filter((definition) => standings?.get(definition.id)?.kind !== "computed")
    .map((definition) => definition.title);
  if (unready.length === 0) return null;
  return `Compute all first: the packet is made of computed forms, and ${listed(unready)} ${unready.length === 1 ? "is" : "are"} not computed or out of date.`;
}

/** Whether some form's filled forms are missing or older than its results. */
export function needsFilling(current: ReturnFolder): boolean {
  return [...current.forms.values()].some(
    (form) =>
      formPagesName(form.formId) !== null &&
      form.resultsText !== null &&
      (form.filledModified === null || (form.resultsModified ?? 0) > form.filledModified),
  );
}

async function readMeta(otsRoot: string, formDataName: string): Promise<MetaPage[] | null> {
  try {
    const { content } = await readTemplate(otsRoot, `src/formdata/${formDataName}_meta.dat`);
    return metaPages(content);
  } catch {
    return null;
  }
}

interface SourceForm extends PacketForm {
  pdf: PDFDocument;
}

async function sourceForms(current: ReturnFolder, otsRoot: string): Promise<SourceForm[]> {
  const { PDFDocument } = await import("@cantoo/pdf-lib");
  const forms = inCatalogOrder(current.forms.keys()).flatMap((definition) => {
    const form = current.forms.get(definition.id) as ReturnForm;
    const formDataName = formPagesName(form.formId);
    if (formDataName === null || form.resultsText === null) return [];
    return [{ definition, form, formDataName, resultsText: form.resultsText }];
  });
  // The files are asked for all at once, and the first that fails stops the packet.
  const files = await Promise.all(
    forms.map(({ form, formDataName }) =>
      Promise.all([
        readPdfFile(inFolder(current.folder, filledName(form.fileName))),
        readMeta(otsRoot, formDataName),
      ]),
    ),
  );
  const sources: SourceForm[] = [];
  for (const [index, { definition, form, formDataName, resultsText }] of forms.entries()) {
    const [bytes, metaPages] = files[index] as (typeof files)[number];
    let pdf: PDFDocument;
    let pageCount: number;
    try {
      pdf = await PDFDocument.load(bytes, { updateMetadata: false });
      pageCount = pdf.getPageCount();
      if (pageCount === 0) throw new Error("it has no pages");
    } catch (failure) {
      const reason = failure instanceof Error ? failure.message : String(failure);
      throw new Error(`The filled forms of ${definition.title} cannot be read: ${reason}`, {
        cause: failure,
      });
    }
    sources.push({
      formId: form.formId,
      title: definition.title,
      place: placeOf(form.formId),
      formDataName,
      metaPages,
      resultsText,
      pageCount,
      pdf,
    });
  }
  return sources;
}

/** The filers' names as the 1040's results give them: "Fred D. Sample and Sarah M. Sample". */
function filerNames(values: ReadonlyMap<string, string>): string {
  const name = (first: string, last: string) =>
    [values.get(first) ?? "", values.get(last) ?? ""]
      .map((part) => part.replace(/,/g, "").trim())
      .filter((part) => part !== "")
      .join(" ");
  return [name("Your1stName:", "YourLastName:"), name("Spouse1stName:", "SpouseLastName:")]
    .filter((part) => part !== "")
    .join(" and ");
}

async function packetBytes(
  plan: PacketPlan,
  sources: readonly SourceForm[],
  federal: ReadonlyMap<string, string>,
): Promise<{ bytes: Uint8Array; pageCount: number }> {
  const { PDFDocument } = await import("@cantoo/pdf-lib");
  const own = sources.find((source) => source.place === plan.place);
  const facts = {
    plan,
    values:
      plan.place === "Federal" || own === undefined ? federal : resultsValues(own.resultsText),
    joint: (federal.get("Status") ?? "").startsWith("Married/Joint"),
    names: filerNames(federal),
    homeState: federal.get("State:") ?? "",
  };
  // "How to file" names the pages of the forms after it: where its words take more than one
  // page, they are written again with the forms' pages moved on.
  let pdf = await PDFDocument.create();
  const howToPages = await drawHowToFile(pdf, howToFilePage(facts));
  if (howToPages > 1) {
    pdf = await PDFDocument.create();
    await drawHowToFile(pdf, howToFilePage(facts, howToPages + 1));
  }
  // Each form's pages are copied in one go, so what its pages share (the font) is copied once.
  const copied = new Map<string, Map<number, PDFPage>>();
  for (const source of sources.filter((candidate) => candidate.place === plan.place)) {
    const indexes = [
      ...new Set(
        plan.pages.filter((page) => page.formId === source.formId).map((page) => page.pageIndex),
      ),
    ];
    const pages = await pdf.copyPages(source.pdf, indexes);
    copied.set(source.formId, new Map(indexes.map((index, at) => [index, pages[at] as PDFPage])));
  }
  for (const page of plan.pages) {
    const copy = copied.get(page.formId)?.get(page.pageIndex);
    if (copy !== undefined) pdf.addPage(copy);
  }
  pdf.setTitle(`2025 ${placeName(plan.place)} return`);
  pdf.setCreator("Quillix");
  // Without object streams the packet saves faster and opens in older PDF readers too.
  return { bytes: await pdf.save({ useObjectStreams: false }), pageCount: pdf.getPageCount() };
}

// Making the packets is held to the time a fill may take.
const TIME_LIMIT_MS = 30_000;

/** The text of a packet that took too long. */
export const PACKET_TIMED_OUT = "Making the packet did not finish within 30 s and was stopped.";

/**
 * Makes and writes the packets of the return, federal first; where making them fails or takes
 * longer than a fill may, every packet's file stays as it was.
 */
export async function makePackets(
  current: ReturnFolder,
  otsRoot: string,
  now: () => number = () => performance.now(),
): Promise<MadePacket[]> {
  const deadline = now() + TIME_LIMIT_MS;
  const sources = await sourceForms(current, otsRoot);
  const federalResults = current.forms.get("us-1040")?.resultsText ?? "";
  const federal = resultsValues(federalResults);
  // Every packet is made before any is written, so that a failure while making one leaves all
  // of them as they were.
  const packets = [];
  for (const plan of packetPlans(sources)) {
    packets.push({ plan, ...(await packetBytes(plan, sources, federal)) });
    if (now() > deadline) throw new Error(PACKET_TIMED_OUT);
  }
  const made: MadePacket[] = [];
  for (const { plan, bytes, pageCount } of packets) {
    const path = inFolder(current.folder, packetFileName(plan.place));
    await writePdfFile(path, bytes);
    made.push({ place: plan.place, path, pageCount, plan });
  }
  return made;
}

/** The text when "Print…" finds no packet in the return folder. */
export const NO_PACKET = 'The return folder holds no packet yet: press "Make the packet" first.';

/** The return folder's packets, the federal first, as one PDF to print in one go. */
export async function packetsToPrint(current: ReturnFolder): Promise<Uint8Array> {
  if (current.packets.length === 0) throw new Error(NO_PACKET);
  const { PDFDocument } = await import("@cantoo/pdf-lib");
  const files = await Promise.all(
    current.packets.map((name) => readPdfFile(inFolder(current.folder, name))),
  );
  if (files.length === 1) return files[0] as Uint8Array;
  const all = await PDFDocument.create();
  for (const bytes of files) {
    const packet = await PDFDocument.load(bytes, { updateMetadata: false });
    for (const page of await all.copyPages(packet, packet.getPageIndices())) all.addPage(page);
  }
  return all.save({ useObjectStreams: false });
}
