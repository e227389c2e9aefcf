import { describe, expect, it } from "vitest";

import { packetFileName, packetFiles } from "./packet-files";

describe("packet files", () => {
  it("names each place's packet after the place", () => {
    expect(["Federal", "OR", "NY", "ZZ"].map(packetFileName)).toEqual([
      "federal_packet.pdf",
      "oregon_packet.pdf",
      "new_york_packet.pdf",
      "zz_packet.pdf",
    ]);
  });

  it("finds the packets among a folder's names, the federal one first", () => {
    expect(
      packetFiles([
        "oregon_packet.pdf",
        "US_1040_2025_out.pdf",
        "_packet.pdf",
        "federal_packet.pdf",
        "california_packet.pdf",
        "federal_packet.pdf.bak",
      ]),
    ).toEqual(["federal_packet.pdf", "california_packet.pdf", "oregon_packet.pdf"]);
  });
});
