// The script the Windows window injects into the page to define window.quillix over WebView2's
// postMessage, run here against a fake window.chrome.webview: it lives as text in the shell's C++
// source.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";

const SOURCE = readFileSync(
  join(__dirname, "../../backend/src/shell/webview2_protocol.cpp"),
  "utf8",
);
const SCRIPT = /webview2_page_script = R"js\(([\s\S]*?)\)js";/.exec(SOURCE)?.[1] ?? "";

type Invoke = (command: string, args: Record<string, unknown>) => Promise<unknown>;
type Listener = (event: { data: unknown }) => void;

/** Runs the script on a page whose view keeps what was posted and lets the test answer. */
function fakePage() {
  const sent: string[] = [];
  const listeners: Listener[] = [];
  const page: { chrome?: unknown; quillix?: { invoke: Invoke } } = {
    chrome: {
      webview: {
        postMessage: (message: string) => {
          sent.push(message);
        },
        addEventListener: (type: string, listener: Listener) => {
          if (type === "message") listeners.push(listener);
        },
      },
    },
  };
  new Function("window", SCRIPT)(page);
  const answer = (data: unknown) => listeners.forEach((listener) => listener({ data }));
  return { sent, answer, invoke: page.quillix!.invoke };
}

describe("the page's bridge script on WebView2", () => {
  it("sends each request with an id of its own as JSON text", () => {
    const { sent, invoke } = fakePage();
    void invoke("read_text_file", { path: "C:\\a.txt" });
    void invoke("read_template", {});
    expect(sent).toEqual([
      '{"id":1,"command":"read_text_file","args":{"path":"C:\\\\a.txt"}}',
      '{"id":2,"command":"read_template","args":{}}',
    ]);
  });

  it("settles each request with the answer that carries its id, in any order", async () => {
    const { answer, invoke } = fakePage();
    const first = invoke("read_text_file", { path: "C:\\a.txt" });
    const second = invoke("read_text_file", { path: "C:\\b.txt" });
    answer(JSON.stringify({ id: 2, ok: true, answer: '{"content":"B"}' }));
    answer(JSON.stringify({ id: 1, ok: true, answer: '{"content":"A"}' }));
    await expect(first).resolves.toEqual({ content: "A" });
    await expect(second).resolves.toEqual({ content: "B" });
  });

  it.each([
    [
      "a refusal",
      { id: 1, ok: false, error: "Commands are accepted only from the app's own page." },
      "Commands are accepted only from the app's own page.",
    ],
    [
      "an answer that is not JSON",
      { id: 1, ok: true, answer: "{cut" },
      "The command's answer is not JSON.",
    ],
    ["a failure without its text", { id: 1, ok: false }, "The command failed."],
  ])("rejects with the message text for %s", async (_, reply, message) => {
    const { answer, invoke } = fakePage();
    const pending = invoke("read_text_file", { path: "C:\\a.txt" });
    answer(JSON.stringify(reply));
    await expect(pending).rejects.toBe(message);
  });

  it("passes over messages that answer no request, and answers each request once", async () => {
    const { answer, invoke } = fakePage();
    const pending = invoke("read_text_file", { path: "C:\\a.txt" });
    answer("{cut");
    answer(JSON.stringify({ id: 9, ok: true, answer: '"other"' }));
    answer(JSON.stringify({ id: 1, ok: true, answer: '"mine"' }));
    answer(JSON.stringify({ id: 1, ok: false, error: "late" }));
    await expect(pending).resolves.toBe("mine");
  });

  it("rejects when posting fails", async () => {
    const page: { chrome?: unknown; quillix?: { invoke: Invoke } } = {
      chrome: {
        webview: {
          postMessage: () => {
            throw new Error("The view is closing.");
          },
          addEventListener: () => undefined,
        },
      },
    };
    new Function("window", SCRIPT)(page);
    await expect(page.quillix!.invoke("read_template", {})).rejects.toBe("The view is closing.");
  });

  it("rejects when the page has no WebView2 bridge", async () => {
    const page: { quillix?: { invoke: Invoke } } = {};
    new Function("window", SCRIPT)(page);
    await expect(page.quillix!.invoke("read_text_file", {})).rejects.toBe(
      "The command bridge is not available.",
    );
  });
});
