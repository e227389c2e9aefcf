import { useCallback, useDeferredValue, useEffect, useMemo, useState } from "react";

import { findFormFiles, readTemplate } from "../bridge";
import {
  catalogAvailability,
  findForm,
  type FormAvailability,
  type FormDefinition,
} from "../catalog";
import { formSchema } from "../template";
import { useLatest } from "./use-latest";

/** Where forms and solvers come from at start, and the start form's template if it came early. */
export interface FolderStart {
  otsRoot: string;
  formId: string;
  templateText: string | null;
  home: string;
  shippedFolder: string;
}

/**
 * The OpenTaxSolver folder and the chosen form: which keys the form's blank template has, which
 * forms the folder holds, and the places paths are read against (home and the shipped folder).
 */
export function useFolderAndForm(start: FolderStart, startDone: boolean) {
  const [otsRoot, setOtsRoot] = useState(start.otsRoot);
  const [selectedFormId, setSelectedFormId] = useState(start.formId);
  // The form's blank template says which keys it has and which take lists of values.
  const [formTemplate, setFormTemplate] = useState<{ formId: string; text: string } | null>(
    start.templateText === null ? null : { formId: start.formId, text: start.templateText },
  );
  const [availability, setAvailability] = useState<Map<string, FormAvailability> | null>(null);
  const [home, setHome] = useState(start.home);
  const [shippedFolder, setShippedFolder] = useState(start.shippedFolder);

  const form = findForm(selectedFormId);
  // Nothing on the first screen (the wizard) shows the form's keys: they are read in a render of
  // their own just after that screen's, rather than holding it back.
  const firstScreenDrawn = useDeferredValue(true, false);
  const schema = useMemo(
    () =>
      !firstScreenDrawn || formTemplate === null || formTemplate.formId !== selectedFormId
        ? null
        : formSchema(formTemplate.text),
    [firstScreenDrawn, formTemplate, selectedFormId],
  );
  const latestRef = useLatest({ otsRoot, selectedFormId, formTemplate, home, shippedFolder });

  // Which forms the chosen folder holds, so the Form list can mark the others before a choice.
  // Its requests, one per form, wait until the first template is on screen, which they would delay.
  useEffect(() => {
    if (!startDone) return;
    let current = true;
    void catalogAvailability(otsRoot, findFormFiles).then((found) => {
      if (current) setAvailability(found);
    });
    return () => {
      current = false;
    };
  }, [otsRoot, startDone]);

  /** The window's start facts; actions that resume right after see them at once. */
  const setPlaces = useCallback(
    (places: { home: string; shippedFolder: string }) => {
      setHome(places.home);
      setShippedFolder(places.shippedFolder);
      latestRef.current = { ...latestRef.current, ...places };
    },
    [latestRef],
  );

  /** Reads a form's blank template for its keys alone, leaving the document as it is. */
  const readFormKeys = useCallback(async (target: FormDefinition, folder: string) => {
    try {
      const { content } = await readTemplate(folder, target.templatePath);
      setFormTemplate({ formId: target.id, text: content });
    } catch {
      // Without the template the fields are read from the text alone.
    }
  }, []);

  return {
    otsRoot,
    setOtsRoot,
    form,
    selectedFormId,
    setSelectedFormId,
    formTemplate,
    setFormTemplate,
    schema,
    availability,
    home,
    shippedFolder,
    setPlaces,
    readFormKeys,
    latest: latestRef,
  };
}

/** The folder and form as the workspace's actions use them. */
export type FolderAndForm = ReturnType<typeof useFolderAndForm>;
