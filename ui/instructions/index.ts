export {
  asksForInstructions,
  instructionsFor,
  parseInstructions,
  reflowInstructions,
  type FormInstructions,
  type InstructionPart,
} from "./parse-instructions";
