// A valid return far larger than any real form, for the real-window tests and the benchmark.

/** A return of `keys` one-value keys, fifty to a section, titled `title`. */
export function hugeReturn(keys: number, title = "Huge Return 2025"): string {
  const lines = [`Title:  ${title}`];
  for (let index = 0; index < keys; index += 1) {
    if (index % 50 === 0) lines.push(`{ --- Part ${index / 50 + 1} --- }`);
    lines.push(`A${index}   ${index}.00   ; { Amount ${index} }`);
  }
  return `${lines.join("\n")}\n`;
}
