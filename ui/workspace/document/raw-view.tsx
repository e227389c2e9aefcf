import { useRef } from "react";

import { useTopOnNewDocument } from "../use-top-on-new-document";

/** The whole template as one editable text; `documentKey` changes with each new document. */
export function RawView({
  text,
  onChange,
  documentKey = 0,
}: {
  text: string;
  onChange(text: string): void;
  documentKey?: number;
}) {
  const area = useRef<HTMLTextAreaElement>(null);
  useTopOnNewDocument(area, documentKey);
  return (
    <textarea
      ref={area}
      className="raw-view"
      aria-label="Raw OpenTaxSolver template"
      value={text}
      spellCheck={false}
      onChange={(event) => onChange(event.target.value)}
    />
  );
}
