import { afterEach, describe, expect, it, vi } from "vitest";
import { callCommand, installBridge, type BridgeInvoke } from "./call-command";
import {
  fillForms,
  findFormFiles,
  keepResults,
  listFolder,
  readPdfFile,
  readTemplate,
  readTextFile,
  runSolver,
  writePdfFile,
  writeTextFile,
} from "./commands";
import { failureText } from "./failure-text";

function fakeBridge(answer: unknown) {
  const calls: [string, Record<string, unknown>][] = [];
  const invoke: BridgeInvoke = (command, args) => {
    calls.push([command, args]);
    return Promise.resolve(answer);
  };
  installBridge(invoke);
  return calls;
}

afterEach(() => {
  installBridge(null);
  vi.unstubAllGlobals();
});

describe("the command calls", () => {
  it("send each command with its own argument object", async () => {
    const calls = fakeBridge({ content: "Title: x" });
    await expect(readTemplate(" /ots ", "tax_form_files/a.txt")).resolves.toEqual({
      content: "Title: x",
    });
    await expect(readTextFile("in.txt")).resolves.toEqual({ content: "Title: x" });
    expect(calls).toEqual([
      ["read_template", { otsRoot: " /ots ", templatePath: "tax_form_files/a.txt" }],
      ["read_text_file", { path: "in.txt" }],
    ]);
  });

  it("sends write_text_file with path and content", async () => {
    const calls = fakeBridge({ path: "out.txt" });
    await expect(writeTextFile("out.txt", "")).resolves.toEqual({ path: "out.txt" });
    expect(calls).toEqual([["write_text_file", { path: "out.txt", content: "" }]]);
  });

  it("sends read_pdf_file with the path and yields the bytes", async () => {
    const calls = fakeBridge({ path: "/r/ret_out.pdf", content: "JVBERi0xLjcK/w==" });
    const bytes = await readPdfFile("/r/ret_out.pdf");
    expect(Array.from(bytes)).toEqual([...Array.from("%PDF-1.7\n", (c) => c.charCodeAt(0)), 0xff]);
    expect(calls).toEqual([["read_pdf_file", { path: "/r/ret_out.pdf" }]]);
  });

  it.each([
    [
      "no content",
      { path: "a.pdf" },
      "At path: content -- Expected a string, but received: undefined",
    ],
    [
      "content that is not base64",
      { path: "a.pdf", content: "JVBERi0" },
      "The answer is not valid base64.",
    ],
  ])("fails read_pdf_file for an answer with %s", async (_, answer, message) => {
    fakeBridge(answer);
    await expect(readPdfFile("a.pdf")).rejects.toThrow(message);
  });

  it("sends write_pdf_file with the path and the bytes in base64", async () => {
    const calls = fakeBridge({ path: "/r/packet.pdf" });
    const bytes = Uint8Array.from([0x25, 0x50, 0x44, 0x46, 0x2d, 0x00, 0xff]);
    await expect(writePdfFile("/r/packet.pdf", bytes)).resolves.toEqual({ path: "/r/packet.pdf" });
    expect(calls).toEqual([["write_pdf_file", { path: "/r/packet.pdf", content: "JVBERi0A/w==" }]]);
    fakeBridge({});
    await expect(writePdfFile("/r/packet.pdf", bytes)).rejects.toThrow(
      "At path: path -- Expected a string, but received: undefined",
    );
  });

  it("sends keep_results with the return's path and the results", async () => {
    const calls = fakeBridge({ path: "/r/ret_out.txt" });
    await expect(keepResults("/r/ret.txt", "L24 = 1\n")).resolves.toEqual({
      path: "/r/ret_out.txt",
    });
    expect(calls).toEqual([["keep_results", { returnPath: "/r/ret.txt", content: "L24 = 1\n" }]]);
  });

  it("fails keep_results with the check's message when the answer has no path", async () => {
    fakeBridge({ path: null });
    await expect(keepResults("/r/ret.txt", "")).rejects.toThrow(
      "At path: path -- Expected a string, but received: null",
    );
  });

  it("sends fill_forms with the caller's five keys, the flag as a boolean", async () => {
    const calls = fakeBridge({ path: "/r/ret_out.pdf" });
    const args = {
      otsRoot: "/ots",
      formDataName: "f1040",
      resultsText: "L24 = 114.18\n",
      roundToWholeDollars: true,
      returnPath: "/r/ret.txt",
    };
    await expect(fillForms(args)).resolves.toEqual({ path: "/r/ret_out.pdf" });
    expect(calls).toEqual([["fill_forms", args]]);
  });

  it("fails fill_forms with the check's message when the answer holds more than the path", async () => {
    fakeBridge({ path: "/r/ret_out.pdf", pages: 17 });
    await expect(
      fillForms({
        otsRoot: "",
        formDataName: "f1040",
        resultsText: "x",
        roundToWholeDollars: false,
        returnPath: "",
      }),
    ).rejects.toThrow("At path: pages -- Expected a value of type `never`, but received: `17`");
  });

  it("sends run_solver with the caller's four keys", async () => {
    const result = {
      status_code: 2,
      stdout: "",
      stderr: "bad",
      output_path: null,
      output_text: null,
    };
    const calls = fakeBridge(result);
    const args = {
      otsRoot: "__bundled__",
      solverName: "taxsolve_f8606",
      inputFileName: "a.txt",
      content: "L1 1",
    };
    await expect(runSolver(args)).resolves.toEqual(result);
    expect(calls).toEqual([["run_solver", args]]);
  });

  it("sends find_form_files with the folder, the template path and the solver name", async () => {
    const result = {
      template_path: "/ots/tax_form_files/A/a.txt",
      template_found: true,
      solver_path: "/ots/bin/solve",
      solver_found: false,
    };
    const calls = fakeBridge(result);
    await expect(findFormFiles(" /ots", "tax_form_files/A/a.txt", "solve")).resolves.toEqual(
      result,
    );
    expect(calls).toEqual([
      [
        "find_form_files",
        { otsRoot: " /ots", templatePath: "tax_form_files/A/a.txt", solverName: "solve" },
      ],
    ]);
    fakeBridge({ ...result, solver_found: "no" });
    await expect(findFormFiles("", "a", "b")).rejects.toThrow(
      'At path: solver_found -- Expected a value of type `boolean`, but received: `"no"`',
    );
  });

  it("sends list_folder with the folder's path and yields its entries", async () => {
    const entries = [
      {
        name: "CA_540_2025.txt",
        modified: 1767400000000,
        modifiedNs: "1767400000000000000",
        size: 0,
      },
      {
        name: "US_1040_2025.txt",
        modified: 1767500000123,
        modifiedNs: "1767500000123456700",
        size: 15,
      },
    ];
    const calls = fakeBridge({ entries });
    await expect(listFolder("/home/ann/taxes/2025")).resolves.toEqual(entries);
    fakeBridge({ entries: [] });
    await expect(listFolder("/home/ann/empty")).resolves.toEqual([]);
    expect(calls).toEqual([["list_folder", { path: "/home/ann/taxes/2025" }]]);
  });

  it.each([
    ["no entries", {}, "At path: entries -- Expected an array value, but received: undefined"],
    [
      "the nanoseconds as a number",
      { entries: [{ name: "a.txt", modified: 1, modifiedNs: 1000000, size: 1 }] },
      "At path: entries.0.modifiedNs -- Expected a string, but received: 1000000",
    ],
    [
      "an entry without its size",
      { entries: [{ name: "a.txt", modified: 1, modifiedNs: "1000000" }] },
      "At path: entries.0.size -- Expected a number, but received: undefined",
    ],
    [
      "an entry with more than its four members",
      { entries: [{ name: "a.txt", modified: 1, modifiedNs: "1000000", size: 1, folder: false }] },
      "At path: entries.0.folder -- Expected a value of type `never`, but received: `false`",
    ],
  ])("fails list_folder with the check's message for %s", async (_, answer, message) => {
    fakeBridge(answer);
    await expect(listFolder("/home/ann/taxes/2025")).rejects.toThrow(message);
  });

  it("fails with the check's message when the answer has the wrong shape", async () => {
    fakeBridge({ content: null });
    await expect(readTextFile("a")).rejects.toThrow(
      new Error("At path: content -- Expected a string, but received: null"),
    );
    fakeBridge({ path: "a", content: "x" });
    await expect(writeTextFile("a", "x")).rejects.toThrow(
      'At path: content -- Expected a value of type `never`, but received: `"x"`',
    );
  });

  it("passes a bridge failure on unchanged", async () => {
    installBridge(() => Promise.reject("Could not read file a: No such file (os error 2)"));
    const error: unknown = await readTextFile("a").catch((reason: unknown) => reason);
    expect(error).toBe("Could not read file a: No such file (os error 2)");
    expect(failureText(error)).toBe("Could not read file a: No such file (os error 2)");
  });
});

describe("the page's own bridge", () => {
  it("is looked up on window at call time", async () => {
    const invoke = vi.fn<BridgeInvoke>(() => Promise.resolve({ content: "late" }));
    // This module was imported before window existed.
    vi.stubGlobal("window", { quillix: { invoke } });
    await expect(readTextFile("x")).resolves.toEqual({ content: "late" });
    expect(invoke).toHaveBeenCalledWith("read_text_file", { path: "x" });
  });

  it("fails when the shell has not injected it", async () => {
    await expect(callCommand("read_text_file", { path: "x" })).rejects.toThrow(
      "The command bridge is not available.",
    );
    vi.stubGlobal("window", {});
    await expect(callCommand("read_text_file", { path: "x" })).rejects.toThrow(
      "The command bridge is not available.",
    );
  });

  it("comes back after a fake is removed", async () => {
    fakeBridge({ content: "fake" });
    installBridge(null);
    vi.stubGlobal("window", { quillix: { invoke: () => Promise.resolve({ content: "page" }) } });
    await expect(readTextFile("x")).resolves.toEqual({ content: "page" });
  });
});

describe("failureText", () => {
  it.each([
    ["a text unchanged", "Path cannot be empty.", "Path cannot be empty."],
    ["the empty text", "", ""],
    ["an Error by its message", new Error("At path: x -- y"), "At path: x -- y"],
    ["a TypeError by its message", new TypeError("boom"), "boom"],
    ["null", null, "Unexpected application error."],
    ["undefined", undefined, "Unexpected application error."],
    ["a number", 42, "Unexpected application error."],
    ["a plain object", { message: "x" }, "Unexpected application error."],
  ])("shows %s", (_, error, text) => {
    expect(failureText(error)).toBe(text);
  });
});
