// @vitest-environment node
import { describe, expect, it } from "vitest";

describe("the pure modules", () => {
  it("import in plain Node with no page or DOM", async () => {
    expect(typeof window).toBe("undefined");
    expect(typeof document).toBe("undefined");
    const template = await import("../template");
    const catalog = await import("../catalog");
    const storage = await import("../storage");
    const wizard = await import("../wizard");
    const bridge = await import("./index");
    expect(template.parseTemplate("L1 5").map((field) => field.id)).toEqual(["0:L1"]);
    expect(catalog.FORM_CATALOG).toHaveLength(25);
    expect(storage.startValues({}).otsRoot).toBe(storage.BUNDLED_OTS_ROOT);
    expect(typeof storage.browserStore().read).toBe("function");
    expect(wizard.WIZARD_STEPS).toHaveLength(7);
    expect(bridge.failureText(new Error("x"))).toBe("x");
  });
});
