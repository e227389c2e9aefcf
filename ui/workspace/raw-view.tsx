/** The whole template as one editable text. */
export function RawView({ text, onChange }: { text: string; onChange(text: string): void }) {
  return (
    <textarea
      className="raw-view"
      aria-label="Raw OpenTaxSolver template"
      value={text}
      spellCheck={false}
      onChange={(event) => onChange(event.target.value)}
    />
  );
}
