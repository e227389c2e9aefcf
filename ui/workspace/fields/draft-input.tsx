import { useState, type InputHTMLAttributes } from "react";

interface DraftInputProps extends Omit<
  InputHTMLAttributes<HTMLInputElement>,
  "value" | "onChange" | "type"
> {
  /** The value as read from the text, shown while the box has no focus. */
  value: string;
  /** Every change the user types, exactly as typed. */
  onType(draft: string): void;
}

/**
 * A one-line box that shows exactly what the user typed while it has focus, blanks included, and
 * the value read back from the text otherwise.
 */
export function DraftInput({ value, onType, onFocus, onBlur, ...rest }: DraftInputProps) {
  const [draft, setDraft] = useState<string | null>(null);
  return (
    <input
      {...rest}
      type="text"
      value={draft ?? value}
      spellCheck={false}
      autoComplete="off"
      onFocus={(event) => {
        setDraft(value);
        onFocus?.(event);
      }}
      onChange={(event) => {
        setDraft(event.target.value);
        onType(event.target.value);
      }}
      onBlur={(event) => {
        setDraft(null);
        onBlur?.(event);
      }}
    />
  );
}
