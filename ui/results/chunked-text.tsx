import { useMemo } from "react";

import { textChunks } from "./text-chunks";

/** Small enough that a panel lays out little more than what it shows. */
const LINES_PER_CHUNK = 40;

/**
 * A long text for a preformatted panel, in chunks of lines that the web view lays out only once
 * they scroll into sight: a results file of a few hundred lines would otherwise hold up the
 * frame that shows it. The chunks hold the text exactly, so it reads and copies as one.
 */
export function ChunkedText({ text }: { text: string }) {
  const chunks = useMemo(() => textChunks(text, LINES_PER_CHUNK), [text]);
  return chunks.map((chunk, index) => (
    <span
      // Chunks only ever change with the whole text.
      key={index}
      className="output-panel__chunk"
      // Room for the lines until the chunk is laid out; then its real height is kept.
      style={{ containIntrinsicBlockSize: `auto calc(${chunk.lines} * 1lh)` }}
    >
      {chunk.text}
    </span>
  ));
}
