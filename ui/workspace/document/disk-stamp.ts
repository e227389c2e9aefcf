// Whether the document's file changed on disk since the document last read or wrote it: another
// window or program may have saved over it in between.
import type { FileStatus } from "../../bridge";

/** What the file was when the document last read or wrote it. */
export interface DiskStamp {
  /** Its modification time, as fine as the system gives it. */
  modified: string;
  size: number | null;
}

/** The stamp of what `status` found; null when nothing stands there. */
export function stampOf(status: FileStatus): DiskStamp | null {
  if (!status.exists || status.modified === null) return null;
  return { modified: status.modifiedNs ?? String(status.modified), size: status.size ?? null };
}

/**
 * True when the file that stood as `known` now stands otherwise, by its time or its size. A file
 * never seen, or one that is gone now, loses nothing when the document is written there.
 */
export function changedOnDisk(known: DiskStamp | null, now: FileStatus): boolean {
  const stamp = stampOf(now);
  if (known === null || stamp === null) return false;
  return stamp.modified !== known.modified || stamp.size !== known.size;
}

/** The `count`th name beside `path` for keeping both files: "federal.txt" gives "federal (2).txt". */
export function besideName(path: string, count: number): string {
  const cut = Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\")) + 1;
  const name = path.slice(cut);
  // A leading dot starts a name, not an extension.
  const dot = name.lastIndexOf(".");
  const [stem, extension] = dot > 0 ? [name.slice(0, dot), name.slice(dot)] : [name, ""];
  return `${path.slice(0, cut)}${stem} (${count})${extension}`;
}
