/** A run of whole lines of a longer text, and how many lines it holds. */
export interface TextChunk {
  text: string;
  lines: number;
}

/**
 * `text` cut after every `linesPerChunk`-th line break; joined again, the chunks give `text` back
 * exactly, line breaks and all.
 */
export function textChunks(text: string, linesPerChunk: number): TextChunk[] {
  const chunks: TextChunk[] = [];
  let start = 0;
  let lines = 0;
  for (let at = text.indexOf("\n"); at !== -1; at = text.indexOf("\n", at + 1)) {
    lines += 1;
    if (lines === linesPerChunk) {
      chunks.push({ text: text.slice(start, at + 1), lines });
      start = at + 1;
      lines = 0;
    }
  }
  if (start < text.length) {
    // The last line counts even when no line break ends it.
    chunks.push({ text: text.slice(start), lines: text.endsWith("\n") ? lines : lines + 1 });
  }
  return chunks;
}
