// Typing speed in the real web view: keystrokes are dispatched inside the page and each is timed
// from the input event to the frame after it, so the driver's round trips do not count.

/** A template of `fieldCount` text fields in sections of 50, far larger than any real form. */
export function generatedTemplate(fieldCount: number): string {
  const lines = ["Title: Generated typing benchmark"];
  for (let index = 0; index < fieldCount; index += 1) {
    if (index % 50 === 0) lines.push(`{ --- Section ${index / 50 + 1} --- }`);
    lines.push(`Amount_${index}    ${index}    ; { amount number ${index} }`);
  }
  return `${lines.join("\n")}\n`;
}

/**
 * Page script: types `arguments[1]` keystrokes into a box: the first text box of the field card
 * labelled `arguments[0]` when that starts with "label=", else the box CSS selector `arguments[0]`
 * finds, else (null) the first text box of any card; a long return's list is scrolled until that
 * card is drawn. It calls the driver's callback with the
 * milliseconds each took, from the input event to the next frame (`times`) and to the end of the
 * page's own work on it (`work`).
 */
export const TYPE_IN_PAGE = `
  const [target, count, done] = arguments;
  const labelled = (text) => [...document.querySelectorAll(".tax-field")]
    .find((card) => card.querySelector(".tax-field__label")?.textContent === text)
    ?.querySelector("input[type=text]");
  const find = () => target === null ? document.querySelector(".tax-field input[type=text]")
    : target.startsWith("label=") ? labelled(target.slice(6)) : document.querySelector(target);
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
  const nextFrame = () => new Promise((resolve) =>
    requestAnimationFrame(() => setTimeout(resolve, 0)));
  (async () => {
    // A long return draws only the cards in view: scroll its list down until the card is drawn.
    let box = find();
    const list = document.querySelector(".section-list--virtual");
    for (let step = 0; !box && list && step < 2000; step += 1) {
      if (list.scrollTop + list.clientHeight >= list.scrollHeight) break;
      list.scrollTop += list.clientHeight / 2;
      await nextFrame();
      box = find();
    }
    if (!box) { done({ error: "no box for " + target }); return; }
    box.scrollIntoView({ block: "center" });
    await nextFrame();
    box.focus();
    const times = [];
    const work = [];
    for (let i = 0; i < count; i += 1) {
      const start = performance.now();
      setValue.call(box, box.value + String(i % 10));
      box.dispatchEvent(new Event("input", { bubbles: true }));
      // React renders a typed change in a microtask queued during the event, so this one runs after it.
      await Promise.resolve();
      work.push(performance.now() - start);
      await nextFrame();
      times.push(performance.now() - start);
    }
    done({ times, work, value: box.value });
  })().catch((error) => done({ error: String(error) }));
`;

/** Median, 95th percentile and worst time of a run, in milliseconds. */
export function summarize(times: readonly number[]): { median: number; p95: number; max: number } {
  const sorted = [...times].sort((a, b) => a - b);
  const at = (share: number) =>
    sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))] ?? NaN;
  return { median: at(0.5), p95: at(0.95), max: sorted[sorted.length - 1] ?? NaN };
}

/** One line of a benchmark's report: its name padded to `width`, then its summary in ms. */
export function summaryLine(name: string, times: readonly number[], width: number): string {
  const s = summarize(times);
  const ms = (value: number) => `${value.toFixed(1)} ms`;
  return `${name.padEnd(width)} median ${ms(s.median)}, p95 ${ms(s.p95)}, max ${ms(s.max)}`;
}
