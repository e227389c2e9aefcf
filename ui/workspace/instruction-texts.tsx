import { reflowInstructions, type InstructionPart } from "../instructions";
import "./instructions.css";

/** Parts of the instructions, each a block of text wrapped to the width it is shown at. */
export function InstructionTexts({ parts }: { parts: readonly InstructionPart[] }) {
  // A file may name a key twice.
  return parts.map((part, index) => (
    <p key={`${index}:${part.key}`} className="instructions-text">
      {reflowInstructions(part.text)}
    </p>
  ));
}
