import { useCallback, useDeferredValue, useMemo } from "react";

import {
  CHECKLIST,
  carryValues,
  checklistLinks,
  checklistText,
  filledOlder,
  formStandings,
  inCatalogOrder,
  reviewReturn,
  standingText,
  type CarryMark,
  type Finding,
  type ReviewForm,
  type FormState,
  type Standing,
} from "../../tax-return";
import type { WizardAnswers } from "../../wizard";
import type { ReturnFolder, ReturnForm } from "./return-files";
import { blankValues, formRecord, returnLinksInto, schemasOf, sourceForms } from "./return-links";

/** One form of the return as its list shows it. */
export interface ReturnFormLine {
  formId: string;
  title: string;
  fileName: string;
  standing: Standing;
  text: string;
  /** Its filled-out forms were made before its present results. */
  filledOlder: boolean;
  /** It is the open document. */
  open: boolean;
  /** Its kept results; null for none. */
  resultsText: string | null;
}

/** What the return's views are drawn from. */
export interface ReturnViewParts {
  folder: ReturnFolder | null;
  /** The open document, when it is one of the return's forms. */
  openForm: ReturnForm | null;
  /** The open document's text, a moment behind the typing. */
  settledText: string;
  unsaved: boolean;
  answers: WizardAnswers;
}

/**
 * What the return's list and the open form's fields show: where each form stands, how each linked
 * field of the open form stands against its source, and what the checklist's answers would fill.
 */
export function useReturnView({
  folder,
  openForm,
  settledText,
  unsaved,
  answers,
}: ReturnViewParts) {
  const states = useMemo(() => {
    if (folder === null) return null;
    const present = new Set(folder.forms.keys());
    const forms = new Map<string, FormState>();
    for (const form of folder.forms.values()) {
      const open = form === openForm;
      const text = open ? settledText : form.text;
      forms.set(form.formId, {
        formId: form.formId,
        text,
        resultsText: form.resultsText,
        resultsPath: "",
        schema: form.schema,
        blank: form.template !== null && text === form.template && form.resultsText === null,
        fileModified: form.fileModified,
        resultsModified: form.resultsModified,
        filledModified: form.filledModified,
        unsaved: open && unsaved,
        record: folder.record.forms[form.fileName],
      });
    }
    const byId = folder.forms;
    const standings = formStandings(forms, (state) =>
      returnLinksInto(byId.get(state.formId) as ReturnForm, present),
    );
    return { forms, standings };
  }, [folder, openForm, settledText, unsaved]);

  const lines: ReturnFormLine[] = useMemo(() => {
    if (folder === null || states === null) return [];
    return inCatalogOrder(folder.forms.keys()).map((definition) => {
      const form = folder.forms.get(definition.id) as ReturnForm;
      const standing = states.standings.get(definition.id) ?? { kind: "not-computed" };
      return {
        formId: definition.id,
        title: definition.title,
        fileName: form.fileName,
        standing,
        text: standingText(standing),
        filledOlder: filledOlder(states.forms.get(definition.id) as FormState),
        open: form === openForm,
        resultsText: form.resultsText,
      };
    });
  }, [folder, states, openForm]);

  // The checklist as one more source, whose values go in only when the filer accepts them.
  const checklist = useMemo(
    () => ({ formId: CHECKLIST, text: checklistText(answers), resultsText: null, resultsPath: "" }),
    [answers],
  );

  // How each linked field of the open form stands against its source.
  const carryMarks: ReadonlyMap<string, CarryMark> | null = useMemo(() => {
    if (folder === null || openForm === null) return null;
    const present = new Set(folder.forms.keys());
    const keys = openForm.schema?.keys ?? new Set<string>();
    const links = [...returnLinksInto(openForm, present), ...checklistLinks(openForm.formId, keys)];
    if (links.length === 0) return null;
    const sources = sourceForms(folder, (form) => (form === openForm ? settledText : form.text));
    sources.set(CHECKLIST, checklist);
    return carryValues(
      settledText,
      openForm.schema,
      links,
      sources,
      formRecord(folder.record, openForm).lastCarried,
      schemasOf(folder),
      false,
      blankValues(openForm),
    ).marks;
  }, [folder, openForm, settledText, checklist]);

  /** The checklist's values each form would take, as a carrying of them into its text. */
  const checklistCarry = useCallback(
    (current: ReturnFolder, form: ReturnForm, text: string, write: boolean) =>
      carryValues(
        text,
        form.schema,
        checklistLinks(form.formId, form.schema?.keys ?? new Set<string>()),
        new Map([[CHECKLIST, checklist]]),
        formRecord(current.record, form).lastCarried,
        new Map(),
        write,
        blankValues(form),
      ),
    [checklist],
  );

  // What the list offers and the review finds reads every form once more: it follows in a render
  // of its own, after the forms' standings are on screen.
  const laterFolder = useDeferredValue(folder);
  const laterStates = useDeferredValue(states);
  const laterOpen = useDeferredValue(openForm);
  const laterText = useDeferredValue(settledText);

  // How many fields of the return the checklist's answers would fill now.
  const checklistDue = useMemo(() => {
    if (laterFolder === null) return 0;
    let due = 0;
    for (const form of laterFolder.forms.values()) {
      const text = form === laterOpen ? laterText : form.text;
      for (const mark of checklistCarry(laterFolder, form, text, false).marks.values()) {
        if (mark.kind === "due") due += 1;
      }
    }
    return due;
  }, [laterFolder, laterOpen, laterText, checklistCarry]);

  // What a careful preparer would catch before mailing, run again as the forms change.
  const findings: Finding[] | null = useMemo(() => {
    if (laterFolder === null || laterStates === null) return null;
    const present = new Set(laterFolder.forms.keys());
    const sources = sourceForms(laterFolder, (form) =>
      form === laterOpen ? laterText : form.text,
    );
    const schemas = schemasOf(laterFolder);
    const forms: ReviewForm[] = [...laterFolder.forms.values()].map((form) => {
      const state = laterStates.forms.get(form.formId) as FormState;
      const marks = carryValues(
        state.text,
        form.schema,
        returnLinksInto(form, present),
        sources,
        formRecord(laterFolder.record, form).lastCarried,
        schemas,
        false,
        blankValues(form),
      ).marks;
      return {
        formId: form.formId,
        text: state.text,
        schema: form.schema,
        resultsText: form.resultsText,
        standing: laterStates.standings.get(form.formId) ?? { kind: "not-computed" },
        unsaved: state.unsaved,
        filledOlder: filledOlder(state),
        marks,
      };
    });
    return reviewReturn(forms, answers);
  }, [laterFolder, laterStates, laterOpen, laterText, answers]);

  return { states, lines, carryMarks, checklistCarry, checklistDue, findings };
}
