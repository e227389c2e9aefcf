// The script the window injects into the page to define window.quillix, run here against a fake
// message handler: it lives as text in the window shell's C++ source.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";

const SOURCE = readFileSync(join(__dirname, "../../backend/src/shell/bridge.cpp"), "utf8");
const SCRIPT = /bridge_page_script = R"js\(([\s\S]*?)\)js";/.exec(SOURCE)?.[1] ?? "";

type Invoke = (command: string, args: Record<string, unknown>) => Promise<unknown>;

/** Runs the script on a page whose handler answers every message with `reply`. */
function pageWith(reply: () => Promise<unknown>) {
  const sent: unknown[] = [];
  const page: { webkit?: unknown; quillix?: { invoke: Invoke } } = {
    webkit: {
      messageHandlers: {
        quillix: {
          postMessage: (message: unknown) => {
            sent.push(message);
            return reply();
          },
        },
      },
    },
  };
  new Function("window", SCRIPT)(page);
  return { sent, invoke: page.quillix!.invoke };
}

describe("the page's bridge script", () => {
  it("sends a request as JSON text and gives the answer text parsed", async () => {
    const { sent, invoke } = pageWith(() => Promise.resolve('{"content":"L1 5 ;\\n"}'));
    await expect(invoke("read_text_file", { path: "/a.txt" })).resolves.toEqual({
      content: "L1 5 ;\n",
    });
    expect(sent).toEqual(['{"command":"read_text_file","args":{"path":"/a.txt"}}']);
  });

  it.each([
    [
      "an answer that is not JSON",
      () => Promise.resolve("{cut"),
      "The command's answer is not JSON.",
    ],
    [
      "a refusal",
      () => Promise.reject(new Error("Commands are accepted only from the app's own page.")),
      "Commands are accepted only from the app's own page.",
    ],
  ])("rejects with the message text for %s", async (_, reply, message) => {
    await expect(pageWith(reply).invoke("read_text_file", { path: "/a.txt" })).rejects.toBe(
      message,
    );
  });

  it("rejects when the page has no message handler", async () => {
    const page: { quillix?: { invoke: Invoke } } = {};
    new Function("window", SCRIPT)(page);
    await expect(page.quillix!.invoke("read_text_file", {})).rejects.toBe(
      "The command bridge is not available.",
    );
  });
});
