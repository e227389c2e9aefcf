import type { ValueList } from "../../template";

/** Says that nothing closes a list, so the solver would read the next key as one of its values. */
export function UnclosedListWarning({ list }: { list: ValueList }) {
  if (list.closeLineIndex !== null) return null;
  return (
    <p className="value-list__warning">
      No ; closes this list, so the solver reads on into what follows.
    </p>
  );
}
