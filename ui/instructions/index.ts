export {
  asksForInstructions,
  instructionsFor,
  parseInstructions,
  type FormInstructions,
  type InstructionPart,
} from "./parse-instructions";
