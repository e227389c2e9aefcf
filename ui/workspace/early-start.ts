import { readTemplate, windowStart, type FileContentResult, type WindowStart } from "../bridge";
import { loadPreferences, startValues, type KeyValueStore } from "../storage";

/**
 * The two requests a start needs, sent before the page renders anything: the window's start
 * facts and the start form's blank template. The window answers them while the page's script
 * builds its first screen, instead of after.
 */
export interface EarlyStart {
  /** The folder and form the template was asked of; a start that differs asks again. */
  otsRoot: string;
  formId: string;
  template: Promise<FileContentResult>;
  windowStart: Promise<WindowStart>;
  /** The answers that have come so far: a first render can start from them. */
  answered: { template?: FileContentResult; windowStart?: WindowStart };
}

/** Sends the start requests for the folder and form the stored settings name. */
export function beginStart(store: KeyValueStore): EarlyStart {
  const start = startValues(loadPreferences(store));
  const early: EarlyStart = {
    otsRoot: start.otsRoot,
    formId: start.form.id,
    template: readTemplate(start.otsRoot, start.form.templatePath),
    windowStart: windowStart(),
    answered: {},
  };
  // Failures are read where the promises are awaited; until then they are not unhandled.
  early.template.then(
    (template) => (early.answered.template = template),
    () => undefined,
  );
  early.windowStart.then(
    (info) => (early.answered.windowStart = info),
    () => undefined,
  );
  return early;
}

/**
 * Resolves once both start requests, and whatever else the first screen needs (`alsoNeeded`), have
 * answered or failed, or after `limitMs`. The window answers within milliseconds, and a first
 * screen that waits for them is drawn once, with its template, instead of empty and then again.
 */
export function startAnswered(
  early: EarlyStart,
  limitMs: number,
  alsoNeeded: readonly Promise<unknown>[] = [],
): Promise<void> {
  return Promise.race([
    Promise.allSettled([early.template, early.windowStart, ...alsoNeeded]).then(() => undefined),
    new Promise<void>((resolve) => setTimeout(resolve, limitMs)),
  ]);
}

/** True when `early` asked of the folder and form a start begins with. */
export function askedFor(
  early: EarlyStart | null,
  otsRoot: string,
  formId: string,
): early is EarlyStart {
  return early !== null && early.otsRoot === otsRoot && early.formId === formId;
}

/** The start answers already in, when they asked of the start's own folder and form. */
export function answersFor(
  early: EarlyStart | null,
  otsRoot: string,
  formId: string,
): { template: FileContentResult | null; windowStart: WindowStart | null } {
  if (!askedFor(early, otsRoot, formId)) {
    return { template: null, windowStart: null };
  }
  return {
    template: early.answered.template ?? null,
    windowStart: early.answered.windowStart ?? null,
  };
}
