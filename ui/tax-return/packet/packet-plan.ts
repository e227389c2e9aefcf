import { compareSequences, formParts, type FormPart } from "./form-parts";
import { printedPageNumbers, type MetaPage } from "./meta-pages";
import { printsSomething, resultsValues } from "./results-values";

// Which pages of the return's filled PDFs are mailed, to where, and in what order.

/** One computed form whose filled PDF may go into a packet. */
export interface PacketForm {
  formId: string;
  title: string;
  /** "Federal", or the state's postal code ("OR"). */
  place: string;
  /** The name of its page data ("f1040"). */
  formDataName: string;
  /** Its page data's pages; null where they could not be read. */
  metaPages: readonly MetaPage[] | null;
  resultsText: string;
  /** How many pages its filled PDF has. */
  pageCount: number;
}

/** One page of a packet: which page (from 0) of which form's filled PDF, and what it is. */
export interface PacketPage {
  formId: string;
  pageIndex: number;
  part: string;
}

/** A part of a filled PDF that stays out, and why. */
export interface LeftOutPart {
  part: string;
  reason: string;
}

/** The pages mailed to one place, in filing order. */
export interface PacketPlan {
  place: string;
  pages: PacketPage[];
  leftOut: LeftOutPart[];
  /** What the plan could not tell, in words for the filer. */
  notes: string[];
}

interface PlacedPart {
  part: FormPart;
  formId: string;
  pageIndexes: number[];
  /** The form's place in the list and the part's place in its PDF, for a stable order. */
  formOrder: number;
  partOrder: number;
}

// Labels that stand on the pages of several parts (the filer's names and number, printed at the
// top of each schedule) say nothing of whether a part is filled in.
function headerLabels(pages: readonly MetaPage[], parts: readonly FormPart[]): Set<string> {
  const partsOf = new Map<string, Set<string>>();
  for (const part of parts) {
    for (const page of pages.filter((candidate) => part.pages.includes(candidate.number))) {
      for (const label of page.labels) {
        const named = partsOf.get(label) ?? new Set<string>();
        named.add(part.name);
        partsOf.set(label, named);
      }
    }
  }
  return new Set([...partsOf].filter(([, named]) => named.size > 1).map(([label]) => label));
}

/** Whether nothing but the filers' names prints on `page`; a page printed on request never is. */
function isBlankPage(
  page: MetaPage | undefined,
  headers: ReadonlySet<string>,
  values: ReadonlyMap<string, string>,
): boolean {
  if (page === undefined || page.optional) return false;
  return page.labels.every((label) => headers.has(label) || !printsSomething(values.get(label)));
}

/** The parts of one form's filled PDF, each with its pages' places in that PDF. */
function placeParts(
  form: PacketForm,
  formOrder: number,
  leftOut: LeftOutPart[],
  notes: string[],
): PlacedPart[] {
  const parts = formParts(form.formDataName, form.title, form.pageCount);
  const printed =
    form.metaPages === null ? null : printedPageNumbers(form.metaPages, form.resultsText);
  if (form.metaPages === null || printed === null || printed.length !== form.pageCount) {
    // Without knowing which page is which, the whole PDF goes in as one form.
    if (parts.length > 1) {
      notes.push(
        `The pages of ${form.title}'s filled forms could not be told apart: all ${form.pageCount} are in the packet.`,
      );
    }
    return [
      {
        part: parts[0] as FormPart,
        formId: form.formId,
        pageIndexes: Array.from({ length: form.pageCount }, (_, index) => index),
        formOrder,
        partOrder: 0,
      },
    ];
  }
  const values = resultsValues(form.resultsText);
  const headers = headerLabels(form.metaPages, parts);
  const placed: PlacedPart[] = [];
  const metaPage = new Map(form.metaPages.map((page) => [page.number, page]));
  const blank = (index: number) =>
    isBlankPage(metaPage.get(printed[index] as number), headers, values);
  parts.forEach((part, partOrder) => {
    let pageIndexes = printed.flatMap((number, index) =>
      part.pages.includes(number) ? [index] : [],
    );
    if (pageIndexes.length === 0) return;
    // The form itself always goes in whole; a schedule printed with it only when it is filed,
    // and then without its blank pages.
    if (partOrder > 0) {
      const reason = part.leftOut?.(form.resultsText, values) ?? null;
      if (reason !== null) {
        leftOut.push({ part: part.name, reason });
        return;
      }
      if (pageIndexes.every(blank)) {
        leftOut.push({ part: part.name, reason: `${part.name} is blank` });
        return;
      }
      pageIndexes.forEach((index, at) => {
        if (blank(index)) {
          leftOut.push({ part: part.name, reason: `page ${at + 1} of ${part.name} is blank` });
        }
      });
      pageIndexes = pageIndexes.filter((index) => !blank(index));
    }
    placed.push({ part, formId: form.formId, pageIndexes, formOrder, partOrder });
  });
  return placed;
}

/** Federal forms by attachment sequence after the return's own form; a state's in its order. */
function filingOrder(a: PlacedPart, b: PlacedPart): number {
  const mainA = a.formOrder === 0 && a.partOrder === 0;
  const mainB = b.formOrder === 0 && b.partOrder === 0;
  if (mainA !== mainB) return mainA ? -1 : 1;
  const sequenceA = a.part.sequence;
  const sequenceB = b.part.sequence;
  if (sequenceA !== null && sequenceB !== null && sequenceA !== sequenceB) {
    return compareSequences(sequenceA, sequenceB);
  }
  if ((sequenceA === null) !== (sequenceB === null)) return sequenceA === null ? 1 : -1;
  return a.formOrder - b.formOrder || a.partOrder - b.partOrder;
}

/**
 * One plan per place the return is mailed to (the federal return first, then each state), of
 * `forms` given in the catalog's order with each place's own return form first.
 */
export function packetPlans(forms: readonly PacketForm[]): PacketPlan[] {
  const places = [...new Set(forms.map((form) => form.place))].sort((a, b) =>
    a === "Federal" ? -1 : b === "Federal" ? 1 : a.localeCompare(b),
  );
  return places.map((place) => {
    const leftOut: LeftOutPart[] = [];
    const notes: string[] = [];
    const placed = forms
      .filter((form) => form.place === place)
      .flatMap((form, formOrder) => placeParts(form, formOrder, leftOut, notes))
      .sort(filingOrder);
    const pages = placed.flatMap((entry) =>
      entry.pageIndexes.map((pageIndex) => ({
        formId: entry.formId,
        pageIndex,
        part: entry.part.name,
      })),
    );
    return { place, pages, leftOut, notes };
  });
}
