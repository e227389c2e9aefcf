import { FileCheck, Plus } from "lucide-react";
import { memo, useContext, useId, useState } from "react";

import {
  amountMessage,
  fieldChoices,
  fieldWordChoices,
  holdsCapitalGains,
  lineName,
  rewriteFieldLine,
  rewriteTextLine,
  solverTextReading,
  valueRows,
  type ReturnField,
  type SolverFileName,
} from "../../template";
import type { LastYearEntry } from "../../last-year";
import { CapitalGainsField } from "./capital-gains-field";
import { CarriedLine } from "./carried-line";
import { CarryContext } from "./carry-context";
import { FieldInstructions, InstructionsLabel } from "./field-instructions";
import { FieldNoteBox } from "./field-note-box";
import { FieldTitle } from "./field-title";
import { LastYearLine } from "./last-year-line";
import { MisreadName } from "./misread-name";
import { sameReturnField } from "./same-return-field";
import type { TextEdit } from "../text-edit";
import { ValueControl } from "./value-control";
import { ValueListField } from "./value-list-field";
import { useFieldInstructions } from "../use-form-instructions";
import { useHeldField } from "./use-held-field";

interface FieldCardProps {
  field: ReturnField;
  onEdit(edit: TextEdit): void;
  /** A file to offer as the field's value in one click, such as federal results, written as the
   * solver reads it, or why it cannot be. */
  offer?: SolverFileName | null;
  /** What last year's return holds for the field's key, shown beside it; null when nothing. */
  lastYear?: LastYearEntry | null;
}

/** Whether a field shows as one box: a single value, or a list whose one value is on its key line. */
function showsAsOneBox(field: ReturnField): boolean {
  const list = field.list;
  if (list === null) return true;
  const rows = valueRows(list);
  const [only] = rows;
  // Several values on the key line are added up: they show as a list with their total.
  return (
    rows.length === 1 &&
    only === list.keyLine &&
    only.words.length <= 1 &&
    field.value === list.keyLine.value
  );
}

/** One field: its label, its value or values, and its description. */
function FieldCardView({ field, onEdit, offer = null, lastYear = null }: FieldCardProps) {
  const id = useId();
  const [adding, setAdding] = useState(false);
  const held = useHeldField(field);
  const carried = useContext(CarryContext).get(field.key) ?? null;
  const instructions = useFieldInstructions(field.key, field.comment);
  const [instructionsShown, setInstructionsShown] = useState(false);
  const instructionsId = `${id}-instructions`;
  // While focus is inside a list, it keeps its rows even when an edit leaves it one value.
  const [holdRows, setHoldRows] = useState(false);
  const hintId = field.description === "" ? undefined : `${id}-hint`;
  const capitalGains = holdsCapitalGains(field);
  // A name shows as the solver reads it, the rest of its line included.
  const reading = solverTextReading(field);
  const misread = reading !== null && reading !== field.value ? reading : null;
  const misreadId = `${id}-misread`;
  const oneBox =
    reading !== null || (!capitalGains && !adding && !holdRows && showsAsOneBox(field));
  const labelId = `${id}-label`;
  const check = oneBox ? amountMessage(field, field.value) : "";
  const checkId = `${id}-check`;
  const boxDescribedBy =
    [check !== "" ? checkId : undefined, misread !== null ? misreadId : undefined, hintId]
      .filter(Boolean)
      .join(" ") || undefined;
  return (
    <div
      className={[
        "tax-field",
        oneBox ? "" : "tax-field--list",
        carried === null ? "" : `tax-field--linked tax-field--${carried.kind}`,
      ]
        .filter(Boolean)
        .join(" ")}
      data-field-key={field.key}
      onFocus={() => {
        if (!oneBox) setHoldRows(true);
      }}
      onBlur={(event) => {
        if (!event.currentTarget.contains(event.relatedTarget)) setHoldRows(false);
      }}
    >
      <div className="tax-field__head">
        {instructions.length > 0 ? (
          <InstructionsLabel
            id={labelId}
            label={lineName(field.key) ?? field.label}
            shown={instructionsShown}
            controls={instructionsId}
            onShow={setInstructionsShown}
          />
        ) : (
          <FieldTitle field={field} id={labelId} htmlFor={oneBox ? id : undefined} />
        )}
        {field.follows !== "" && <span className="tax-field__follows">after {field.follows}</span>}
      </div>
      {instructionsShown && instructions.length > 0 && (
        <FieldInstructions
          id={instructionsId}
          labelId={labelId}
          label={field.label}
          parts={instructions}
          onClose={() => setInstructionsShown(false)}
        />
      )}
      {oneBox && (
        <div className="tax-field__control">
          <ValueControl
            id={id}
            name={field.label}
            label={instructions.length > 0 ? field.label : undefined}
            value={reading ?? field.value}
            choices={fieldChoices(field)}
            words={fieldWordChoices(field.comment)}
            describedBy={boxDescribedBy}
            invalid={check !== ""}
            onType={(value) => {
              const target = held.current();
              onEdit((text) =>
                reading !== null
                  ? rewriteTextLine(text, target, value)
                  : rewriteFieldLine(text, target, value),
              );
            }}
            onFocus={held.hold}
            onBlur={held.release}
          />
          {field.list !== null && reading === null && (
            <button
              type="button"
              className="icon-button"
              aria-label={`Add a value to ${field.label}`}
              data-tip="Add a value on a line of its own"
              onClick={() => setAdding(true)}
            >
              <Plus aria-hidden="true" size={16} />
            </button>
          )}
        </div>
      )}
      {check !== "" && (
        <p id={checkId} className="value-row__refusal">
          {check}
        </p>
      )}
      {misread !== null && (
        <MisreadName id={misreadId} field={field} reading={misread} onEdit={onEdit} />
      )}
      {oneBox && <FieldNoteBox field={field} onEdit={onEdit} />}
      {!oneBox && capitalGains && (
        <CapitalGainsField field={field} describedBy={hintId} onEdit={onEdit} />
      )}
      {!oneBox && !capitalGains && (
        <ValueListField
          field={field}
          describedBy={hintId}
          onEdit={onEdit}
          startAdding={adding}
          onAddingDropped={() => setAdding(false)}
        />
      )}
      {offer !== null && "value" in offer && offer.value !== field.value && (
        <button
          type="button"
          className="text-button tax-field__offer"
          onClick={() => onEdit((text) => rewriteFieldLine(text, field, offer.value))}
        >
          <FileCheck aria-hidden="true" size={16} />
          Use the federal results {offer.name}
        </button>
      )}
      {offer !== null && "refusal" in offer && (
        <p className="value-row__refusal">{offer.refusal}</p>
      )}
      {carried !== null && <CarriedLine field={field} line={carried} onEdit={onEdit} />}
      {lastYear !== null && <LastYearLine field={field} entry={lastYear} onEdit={onEdit} />}
      {hintId !== undefined && (
        <p id={hintId} className="tax-field__hint">
          {field.description}
        </p>
      )}
    </div>
  );
}

function sameCard(before: FieldCardProps, after: FieldCardProps): boolean {
  return (
    before.onEdit === after.onEdit &&
    before.offer === after.offer &&
    before.lastYear === after.lastYear &&
    sameReturnField(before.field, after.field)
  );
}

/** A field card that re-renders only when its own field changed. */
export const FieldCard = memo(FieldCardView, sameCard);
