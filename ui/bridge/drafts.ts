import { array, boolean, nullable, object, string, type Describe } from "superstruct";

import { callCommand } from "./call-command";
import { checked } from "./result-check";

// Recovery drafts: the unsaved text of a return, kept on disk while it is typed, so that a crash
// loses none of it.

/** A recovery draft as `list_drafts` names it. */
export interface DraftEntry {
  id: string;
  /** The return's file; null for a return with no file yet. */
  document_path: string | null;
  /** True for this window's own draft, which a page that starts again takes back. */
  own: boolean;
}

/** The return's file and its unsaved text, as a draft keeps them. */
export interface DraftContent {
  document_path: string | null;
  content: string;
}

const DraftIdShape: Describe<{ id: string }> = object({ id: string() });
const DraftListShape: Describe<{ drafts: DraftEntry[] }> = object({
  drafts: array(object({ id: string(), document_path: nullable(string()), own: boolean() })),
});
const DraftContentShape: Describe<DraftContent> = object({
  document_path: nullable(string()),
  content: string(),
});

/** Keeps `content`, the unsaved text of the return at `documentPath`, as this window's draft. */
export async function writeDraft(documentPath: string | null, content: string): Promise<string> {
  const answer = await callCommand("write_draft", { documentPath: documentPath ?? "", content });
  return checked(answer, DraftIdShape).id;
}

/** This window's draft, if any, and those left by a program that ended with unsaved changes. */
export async function listDrafts(): Promise<DraftEntry[]> {
  return checked(await callCommand("list_drafts", {}), DraftListShape).drafts;
}

/** The return's file and unsaved text that the draft `id` keeps. */
export async function readDraft(id: string): Promise<DraftContent> {
  return checked(await callCommand("read_draft", { id }), DraftContentShape);
}

/** Removes the draft `id`: its changes are saved, discarded or taken back. */
export async function removeDraft(id: string): Promise<void> {
  checked(await callCommand("remove_draft", { id }), DraftIdShape);
}
