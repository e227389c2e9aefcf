import { afterEach, describe, expect, it, vi } from "vitest";

import { fetchServedPdf } from "./served-pdf";

const ADDRESS = "quillix://localhost/forms/filled.pdf";

afterEach(() => vi.unstubAllGlobals());

describe("fetchServedPdf", () => {
  it("reads the served PDF afresh", async () => {
    const fetch = vi.fn(() => Promise.resolve(new Response(new Uint8Array([37, 80, 68, 70]))));
    vi.stubGlobal("fetch", fetch);
    expect(await fetchServedPdf(ADDRESS)).toEqual(new Uint8Array([37, 80, 68, 70]));
    expect(fetch).toHaveBeenCalledWith(ADDRESS, { cache: "no-store" });
  });

  it.each([
    [
      "refuses the address",
      () => Promise.reject(new TypeError("Load failed")),
      `the window could not read ${ADDRESS}`,
    ],
    [
      "answers with an error",
      () => Promise.resolve(new Response("", { status: 404 })),
      `the window answered 404 for ${ADDRESS}`,
    ],
  ])("gives the reason when the window %s", async (_case, answer, reason) => {
    vi.stubGlobal("fetch", vi.fn(answer));
    await expect(fetchServedPdf(ADDRESS)).rejects.toThrow(reason);
  });
});
