import { useRef } from "react";

import { fileStatus } from "../../bridge";
import { changedOnDisk, stampOf, type DiskStamp } from "./disk-stamp";

/** What stands at `path` now; null when nothing does, or nothing can tell (a plain browser). */
async function stampAt(path: string): Promise<DiskStamp | null> {
  try {
    return stampOf(await fileStatus(path));
  } catch {
    return null;
  }
}

/**
 * What the document's file was when the document last read or wrote it, to tell before a save
 * whether another window or program has saved over it since.
 */
export function useDiskCheck() {
  const known = useRef<{ path: string; stamp: DiskStamp } | null>(null);

  /** Remembers `stamp` as what the document's file `path` was; null: the document has no file. */
  function remember(path: string | null, stamp: DiskStamp | null): void {
    known.current = path === null || stamp === null ? null : { path, stamp };
  }

  /** Remembers the document's file `path` as it stands now, once the document has written it. */
  async function rememberNow(path: string): Promise<void> {
    remember(path, await stampAt(path));
  }

  /** True when the document's file `path` has changed since it was remembered. */
  async function changedSince(path: string): Promise<boolean> {
    const entry = known.current;
    if (entry === null || entry.path !== path) return false;
    try {
      return changedOnDisk(entry.stamp, await fileStatus(path));
    } catch {
      return false;
    }
  }

  return { stampAt, remember, rememberNow, changedSince };
}

/** The document file's stamp as the workspace's actions use it. */
export type DiskCheck = ReturnType<typeof useDiskCheck>;
