/** The shell's bridge call: resolves with the answer, rejects with the error text. */
export type BridgeInvoke = (command: string, args: Record<string, unknown>) => Promise<unknown>;

declare global {
  interface Window {
    quillix?: { invoke: BridgeInvoke };
  }
}

// Looked up at call time: the shell injects window.quillix after the page's scripts may have run.
const pageInvoke: BridgeInvoke = (command, args) => {
  const bridge = typeof window === "undefined" ? undefined : window.quillix;
  if (bridge === undefined) {
    return Promise.reject(new Error("The command bridge is not available."));
  }
  return bridge.invoke(command, args);
};

let invoke: BridgeInvoke = pageInvoke;

/** Routes every command through `bridge`; null restores the page's own bridge. */
export function installBridge(bridge: BridgeInvoke | null): void {
  invoke = bridge ?? pageInvoke;
}

/** Sends one command and yields its answer; a failure is passed on unchanged. */
export function callCommand(command: string, args: Record<string, unknown>): Promise<unknown> {
  return invoke(command, args);
}
