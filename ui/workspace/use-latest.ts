import { useEffect, useRef } from "react";

/**
 * A ref that holds the value of the last render. Actions resume after awaits and must read the
 * state as it stands then, not as it stood when they began.
 */
export function useLatest<T>(value: T): { current: T } {
  const latest = useRef(value);
  useEffect(() => {
    latest.current = value;
  });
  return latest;
}
