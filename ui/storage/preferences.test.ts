import { describe, expect, it } from "vitest";
import { memoryStore } from "./key-value-store";
import {
  BUNDLED_OTS_ROOT,
  PREFERENCES_KEY,
  RETIRED_DEFAULT_OTS_ROOT,
  loadPreferences,
  savePreferences,
  startValues,
} from "./preferences";

function loaded(text: string | undefined) {
  return loadPreferences(memoryStore(text === undefined ? {} : { [PREFERENCES_KEY]: text }));
}

describe("loadPreferences", () => {
  it("reads a sound record as stored", () => {
    const record = { loadPath: "/in.txt", otsRoot: " ", selectedFormId: "ca-540", savePath: "" };
    expect(loaded(JSON.stringify(record))).toEqual(record);
    expect(loaded('{"selectedFormId":"or-40"}')).toEqual({ selectedFormId: "or-40" });
    expect(loaded("{}")).toEqual({});
    // The folder of the last save came later; records from before it read as they were.
    const later = { ...record, saveFolder: "/home/ann/taxes" };
    expect(loaded(JSON.stringify(later))).toEqual(later);
  });

  it.each([
    ["nothing stored", undefined],
    ["the empty text", ""],
    ["broken JSON", '{"otsRoot":'],
    ["a JSON array", '["__bundled__"]'],
    ["JSON null", "null"],
    ["a JSON string", '"us-1040"'],
    ["a JSON number", "5"],
    [
      "an unknown member",
      '{"otsRoot":"/ots","selectedFormId":"ca-540","savePath":"","loadPath":"","theme":"dark"}',
    ],
    ["saveFolder null", '{"otsRoot":"/ots","saveFolder":null}'],
    ["a member named __proto__ beside saveFolder", '{"saveFolder":"/home/ann","__proto__":"x"}'],
    ["savePath null", '{"otsRoot":"/ots","savePath":null}'],
    ["a number member", '{"otsRoot":"/ots","selectedFormId":7}'],
    ["a list member", '{"loadPath":["/a"]}'],
    ["an object member", '{"otsRoot":{"path":"/ots"}}'],
    ["a boolean member", '{"savePath":false}'],
    ["a member named __proto__", '{"otsRoot":"/ots","__proto__":"x"}'],
  ])("discards the whole record for %s", (_, text) => {
    expect(loaded(text)).toEqual({});
  });
});

describe("savePreferences", () => {
  it("writes compact JSON with the members in fixed order", () => {
    const store = memoryStore();
    savePreferences(store, {
      loadPath: 'C:\\in "x".txt',
      savePath: "out.txt",
      selectedFormId: "or-40",
      saveFolder: "/home/ann/taxes",
      otsRoot: "__bundled__",
    });
    expect(store.snapshot()).toEqual({
      [PREFERENCES_KEY]:
        '{"otsRoot":"__bundled__","selectedFormId":"or-40","savePath":"out.txt","loadPath":"C:\\\\in \\"x\\".txt","saveFolder":"/home/ann/taxes"}',
    });
  });

  it("leaves out missing members and round-trips through loadPreferences", () => {
    const store = memoryStore();
    savePreferences(store, { selectedFormId: "ma-1" });
    expect(store.read(PREFERENCES_KEY)).toBe('{"selectedFormId":"ma-1"}');
    expect(loadPreferences(store)).toEqual({ selectedFormId: "ma-1" });
  });

  it("writes the first-run record from the start values of an empty store", () => {
    const store = memoryStore();
    const start = startValues(loadPreferences(store));
    savePreferences(store, {
      otsRoot: start.otsRoot,
      selectedFormId: start.form.id,
      savePath: start.savePath,
      loadPath: start.loadPath,
    });
    expect(store.read(PREFERENCES_KEY)).toBe(
      '{"otsRoot":"__bundled__","selectedFormId":"us-1040","savePath":"","loadPath":""}',
    );
  });
});

describe("startValues", () => {
  it("starts from the defaults with nothing stored", () => {
    const start = startValues({});
    expect(start).toEqual({
      otsRoot: BUNDLED_OTS_ROOT,
      form: expect.objectContaining({ id: "us-1040", title: "US 1040" }),
      inputFileName: "US_1040_2025.txt",
      loadPath: "",
      savePath: "",
      saveFolder: "",
      returnFolder: "",
      returnFile: "",
    });
  });

  it("reopens the return folder last open, at the form open in it", () => {
    const start = startValues({ returnFolder: "/home/ann/2025", returnFile: "US_1040_2025.txt" });
    expect([start.returnFolder, start.returnFile]).toEqual(["/home/ann/2025", "US_1040_2025.txt"]);
  });

  it.each([
    ["an empty folder", "", BUNDLED_OTS_ROOT],
    ["the retired default folder", RETIRED_DEFAULT_OTS_ROOT, BUNDLED_OTS_ROOT],
    ["a folder of blanks", "   ", "   "],
    ["a folder of the user's", "/opt/ots", "/opt/ots"],
    ["the sentinel", "__bundled__", "__bundled__"],
    [
      "the retired folder with a trailing slash",
      `${RETIRED_DEFAULT_OTS_ROOT}/`,
      `${RETIRED_DEFAULT_OTS_ROOT}/`,
    ],
  ])("uses %s as %j", (_, stored, expected) => {
    expect(startValues({ otsRoot: stored }).otsRoot).toBe(expected);
  });

  it("takes the form, its input name and both paths from the record", () => {
    const start = startValues({
      otsRoot: "",
      selectedFormId: "ca-540",
      loadPath: "a",
      savePath: "b",
    });
    expect(start.otsRoot).toBe(BUNDLED_OTS_ROOT);
    expect(start.form.title).toBe("California 540");
    expect(start.inputFileName).toBe("CA_540_2025.txt");
    expect([start.loadPath, start.savePath]).toEqual(["a", "b"]);
  });

  it("falls back to the first form for an id in other case", () => {
    expect(startValues({ selectedFormId: "US-1040" }).form.id).toBe("us-1040");
    expect(startValues({ selectedFormId: "nc-d400" }).inputFileName).toBe("NC_400_2025.txt");
  });

  it("keeps the retired default folder an absolute path", () => {
    expect(RETIRED_DEFAULT_OTS_ROOT.startsWith("/")).toBe(true);
  });
});
