// The workspace's texts about recovery drafts and a page that had to be loaded again.

/** Notice after the page was loaded again and took its unsaved changes back from the draft. */
export const PAGE_RESTORED_NOTICE =
  "The page stopped unexpectedly and was reloaded; your unsaved changes were restored from the recovery draft.";

/** Notice after the page was loaded again with no unsaved changes to take back. */
export const PAGE_RELOADED_NOTICE = "The page stopped unexpectedly and was reloaded.";

/** Notice after a draft left by a program that closed unexpectedly was restored. */
export function draftRestoredNotice(name: string): string {
  return `Restored the unsaved changes to ${name} from the recovery draft. They are not saved yet.`;
}

/** Warning when the unsaved changes cannot be kept as a draft. */
export function draftNotKeptWarning(failure: string): string {
  return `The unsaved changes could not be kept as a recovery draft: ${failure}`;
}
