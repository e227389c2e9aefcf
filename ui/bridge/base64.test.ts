import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { base64ToBytes, bytesToBase64 } from "./base64";

const bytesOf = (text: string) => Uint8Array.from(text, (character) => character.charCodeAt(0));

describe("base64", () => {
  it.each([
    ["", ""],
    ["f", "Zg=="],
    ["fo", "Zm8="],
    ["foo", "Zm9v"],
    ["foob", "Zm9vYg=="],
    ["fooba", "Zm9vYmE="],
    ["foobar", "Zm9vYmFy"],
    ["\xFB\xFF\xBF", "+/+/"],
  ])("encodes %j as the RFC 4648 vector %s and decodes it back", (bytes, text) => {
    expect(bytesToBase64(bytesOf(bytes))).toBe(text);
    expect(base64ToBytes(text)).toEqual(bytesOf(bytes));
  });

  it("round-trips any bytes, across chunk boundaries too", () => {
    fc.assert(
      fc.property(fc.uint8Array({ maxLength: 200 }), (bytes) => {
        expect(base64ToBytes(bytesToBase64(bytes))).toEqual(bytes);
      }),
    );
    // Lengths of one to three chunks (3,072 bytes each), with every remainder of three.
    fc.assert(
      fc.property(fc.integer({ min: 3070, max: 9220 }), fc.integer(), (length, seed) => {
        const bytes = Uint8Array.from({ length }, (_, i) => (i * 31 + seed) & 0xff);
        const text = bytesToBase64(bytes);
        expect(text).toHaveLength(Math.ceil(length / 3) * 4);
        const back = base64ToBytes(text);
        // Byte by byte: toEqual on arrays this long is slow.
        expect(back.length === length && back.every((byte, i) => byte === bytes[i])).toBe(true);
      }),
      { numRuns: 30 },
    );
  });

  it("encodes as the platform's own btoa does", () => {
    fc.assert(
      fc.property(fc.uint8Array({ maxLength: 300 }), (bytes) => {
        expect(bytesToBase64(bytes)).toBe(btoa(String.fromCharCode(...bytes)));
      }),
    );
  });

  it.each([
    "Zg",
    "Zm9vY",
    "Zm9*",
    "Zm9-",
    "Zm9_",
    "Zm 9",
    "Zm9\n",
    "=Zm9",
    "Z=m9",
    "Zg==Zm9v",
    "====",
  ])("refuses %j", (text) => {
    expect(() => base64ToBytes(text)).toThrow("The answer is not valid base64.");
  });
});
