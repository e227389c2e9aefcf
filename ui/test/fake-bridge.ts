import { installBridge } from "../bridge";

/** One call the page made through the bridge. */
export interface BridgeCall {
  command: string;
  args: Record<string, unknown>;
}

/** An answer the test settles by hand, to control the order in which answers arrive. */
export interface HeldAnswer {
  /** The arguments of the call that took this answer, once one has. */
  readonly args: Record<string, unknown> | undefined;
  resolve(value: unknown): void;
  reject(error: unknown): void;
}

/** A bridge for tests: answers only what the test prepared and records every call. */
export interface FakeBridge {
  readonly calls: BridgeCall[];
  /** Every later call of `command` resolves with `value`. */
  answer(command: string, value: unknown): void;
  /** Every later call of `command` resolves with what `answer` gives for its arguments; a throw
   * rejects it. */
  answerWith(command: string, answer: (args: Record<string, unknown>) => unknown): void;
  /** Every later call of `command` rejects with `error` (the shell rejects with a plain string). */
  fail(command: string, error: unknown): void;
  /** The next call of `command` waits until the test settles the returned answer. */
  hold(command: string): HeldAnswer;
  /** The commands sent without a prepared answer. */
  readonly unprepared: string[];
}

type Prepared =
  | { kind: "value"; value: unknown }
  | { kind: "error"; error: unknown }
  | { kind: "answer"; answer: (args: Record<string, unknown>) => unknown };

let current: FakeBridge | null = null;

/** Installs a fresh fake bridge; commands without a prepared answer reject and fail the test. */
export function installFakeBridge(): FakeBridge {
  const standing = new Map<string, Prepared>();
  const held = new Map<string, Array<(args: Record<string, unknown>) => Promise<unknown>>>();
  const calls: BridgeCall[] = [];
  const unprepared: string[] = [];

  const bridge: FakeBridge = {
    calls,
    unprepared,
    answer: (command, value) => void standing.set(command, { kind: "value", value }),
    fail: (command, error) => void standing.set(command, { kind: "error", error }),
    answerWith: (command, answer) => void standing.set(command, { kind: "answer", answer }),
    hold: (command) => {
      let settle: { resolve(value: unknown): void; reject(error: unknown): void } | undefined;
      let early: Prepared | undefined;
      let takenArgs: Record<string, unknown> | undefined;
      const queue = held.get(command) ?? [];
      queue.push((args) => {
        takenArgs = args;
        return new Promise((resolve, reject) => {
          settle = { resolve, reject };
          if (early?.kind === "value") resolve(early.value);
          if (early?.kind === "error") reject(early.error);
        });
      });
      held.set(command, queue);
      return {
        get args() {
          return takenArgs;
        },
        resolve: (value) => (settle ? settle.resolve(value) : (early = { kind: "value", value })),
        reject: (error) => (settle ? settle.reject(error) : (early = { kind: "error", error })),
      };
    },
  };

  installBridge((command, args) => {
    calls.push({ command, args });
    const next = held.get(command)?.shift();
    if (next) return next(args);
    const prepared = standing.get(command);
    if (prepared?.kind === "value") return Promise.resolve(prepared.value);
    if (prepared?.kind === "error") return Promise.reject(prepared.error);
    if (prepared?.kind === "answer") {
      try {
        return Promise.resolve(prepared.answer(args));
      } catch (error) {
        return Promise.reject(error);
      }
    }
    unprepared.push(command);
    return Promise.reject(new Error(`The fake bridge has no answer prepared for ${command}.`));
  });
  current = bridge;
  return bridge;
}

/** Removes the fake bridge and reports the commands that found no prepared answer. */
export function uninstallFakeBridge(): string[] {
  const missed = current ? [...current.unprepared] : [];
  current = null;
  installBridge(null);
  return missed;
}

/** The arguments of every call of `command` the page made, in order. */
export function sent(bridge: FakeBridge, command: string): Record<string, unknown>[] {
  return bridge.calls.filter((call) => call.command === command).map((call) => call.args);
}
