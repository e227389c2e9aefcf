import { describe, expect, it } from "vitest";

import { formSchema, readReturn } from "../template";
import { readFields, readFieldsByKey } from "./read-fields";

describe("readFields", () => {
  const text = "Title: x\nL1 5 ;\nL2 ;\nL1 7 ;\n";

  it("reads as readReturn does, and the same text once", () => {
    const schema = formSchema(text);
    const first = readFields(text, schema);
    expect(first).toEqual(readReturn(text, schema));
    expect(readFields(`${text}`, schema)).toBe(first);
    // Another schema is another reading.
    expect(readFields(text, null)).not.toBe(first);
  });

  it("gives a key's first field by key", () => {
    expect(readFieldsByKey(text, null).get("L1")?.value).toBe("5");
  });

  it("reads a changed text afresh", () => {
    expect(readFieldsByKey(text.replace("5", "6"), null).get("L1")?.value).toBe("6");
  });
});
