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
}

/** Sends the start requests for the folder and form the stored settings name. */
export function beginStart(store: KeyValueStore): EarlyStart {
  const start = startValues(loadPreferences(store));
  const early: EarlyStart = {
    otsRoot: start.otsRoot,
    formId: start.form.id,
    template: readTemplate(start.otsRoot, start.form.templatePath),
    windowStart: windowStart(),
  };
  // Their failures are read where they are awaited; until then they are not unhandled.
  early.template.catch(() => undefined);
  early.windowStart.catch(() => undefined);
  return early;
}
