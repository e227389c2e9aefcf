import { createContext, useContext, useEffect, useRef, useState } from "react";

import { readTemplate } from "../bridge";
import { formInstructionsPath, isBundledFolder } from "../catalog";
import {
  asksForInstructions,
  instructionsFor,
  parseInstructions,
  type FormInstructions,
  type InstructionPart,
} from "../instructions";

/** The instructions of the form whose fields are shown; null when the folder has none. */
export const InstructionsContext = createContext<FormInstructions | null>(null);

/**
 * The form's instructions in the OpenTaxSolver folder, read again whenever the folder or the form
 * changes; null while they are read, and when the folder has no such file or it holds no parts.
 * They are asked for once `ready` (the form's template is read), which they would otherwise delay.
 */
export function useFormInstructions(
  otsRoot: string,
  formId: string,
  ready: boolean,
): FormInstructions | null {
  const [read, setRead] = useState<{ from: string; instructions: FormInstructions | null }>({
    from: "",
    instructions: null,
  });
  // The shipped stand-in folder holds no form data (`src/formdata/`) at all.
  const path = isBundledFolder(otsRoot) ? null : formInstructionsPath(formId);
  const from = path === null ? "" : `${otsRoot}\n${path}`;
  const asked = useRef("");
  useEffect(() => {
    if (path === null || !ready || asked.current === from) return;
    asked.current = from;
    let current = true;
    // A folder without the file is the usual case: it only means there is nothing to show.
    readTemplate(otsRoot, path).then(
      ({ content }) => current && setRead({ from, instructions: parseInstructions(content) }),
      () => current && setRead({ from, instructions: null }),
    );
    return () => {
      current = false;
      if (asked.current === from) asked.current = "";
    };
  }, [otsRoot, path, from, ready]);
  return read.from === from && from !== "" ? read.instructions : null;
}

const NO_PARTS: readonly InstructionPart[] = Object.freeze([]);

/** The parts a field's label opens: for a field whose comment sends the user there, else none. */
export function useFieldInstructions(key: string, comment: string): readonly InstructionPart[] {
  const instructions = useContext(InstructionsContext);
  if (instructions === null || !asksForInstructions(comment)) return NO_PARTS;
  return instructionsFor(instructions, key);
}
