// Base64 (RFC 4648, padded) for the bytes that cross the bridge. Uint8Array.toBase64 is missing
// from WebKitGTK 2.50, so this goes through btoa and atob, a chunk at a time: a whole PDF's bytes
// as the arguments of String.fromCharCode would overflow the call stack.

// A multiple of three bytes, so that each chunk's base64 has no padding and they join whole. Small
// chunks passed with apply (not a spread) encode a 3.3 MB PDF in about 13 ms rather than 100.
const BYTES_PER_CHUNK = 3 * 1024;
// The base64 of one chunk.
const CHARACTERS_PER_CHUNK = (BYTES_PER_CHUNK / 3) * 4;

// One character class repeated, not groups of four: a regular expression engine runs that over
// megabytes without backtracking.
const BASE64_CHARACTERS = /^[A-Za-z0-9+/]*={0,2}$/;

/** `bytes` in base64 with padding, as the command layer reads it. */
export function bytesToBase64(bytes: Uint8Array): string {
  const parts: string[] = [];
  for (let at = 0; at < bytes.length; at += BYTES_PER_CHUNK) {
    const chunk = bytes.subarray(at, at + BYTES_PER_CHUNK);
    // apply takes any array-like list of arguments, a typed array too.
    parts.push(btoa(String.fromCharCode.apply(null, chunk as unknown as number[])));
  }
  return parts.join("");
}

/** The bytes that the padded base64 `text` encodes; throws when it is not base64 of that form. */
export function base64ToBytes(text: string): Uint8Array {
  if (text.length % 4 !== 0 || !BASE64_CHARACTERS.test(text)) {
    throw new Error("The answer is not valid base64.");
  }
  const padding = text.endsWith("==") ? 2 : text.endsWith("=") ? 1 : 0;
  const bytes = new Uint8Array((text.length / 4) * 3 - padding);
  let filled = 0;
  for (let at = 0; at < text.length; at += CHARACTERS_PER_CHUNK) {
    const binary = atob(text.slice(at, at + CHARACTERS_PER_CHUNK));
    for (let i = 0; i < binary.length; i += 1) {
      bytes[filled + i] = binary.charCodeAt(i);
    }
    filled += binary.length;
  }
  return bytes;
}
