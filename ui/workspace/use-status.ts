import { useCallback, useState } from "react";

/**
 * Whether commands are under way and the one banner message: an error, a warning or a notice.
 * Commands may overlap (the Form list stays usable during one), so busy counts them.
 */
export function useStatus(startNotice: string, startFolder: string | null = null) {
  const [outstanding, setOutstanding] = useState(0);
  const [error, setError] = useState("");
  const [warning, setWarning] = useState("");
  const [notice, setNotice] = useState(startNotice);
  // The OpenTaxSolver folder the banner's action read its template from or ran its solver in.
  const [folderUsed, setFolderUsed] = useState(startFolder);

  /** A command starts: it owns the banner from here. */
  const begin = useCallback(() => {
    setOutstanding((count) => count + 1);
    setError("");
    setWarning("");
    setNotice("");
    setFolderUsed(null);
  }, []);

  const end = useCallback(() => {
    setOutstanding((count) => count - 1);
  }, []);

  const busyWhile = useCallback(
    async (action: () => Promise<unknown>): Promise<void> => {
      begin();
      try {
        await action();
      } finally {
        end();
      }
    },
    [begin, end],
  );

  return {
    busy: outstanding > 0,
    error,
    warning,
    notice,
    folderUsed,
    setFolderUsed,
    setError,
    setWarning,
    setNotice,
    begin,
    end,
    busyWhile,
  };
}

/** The busy count and banner as the workspace's actions use them. */
export type Status = ReturnType<typeof useStatus>;
