/** The banner text for a failed call: the command's own text, or an error's message. */
export function failureText(error: unknown): string {
  if (typeof error === "string") {
    return error;
  }
  if (error instanceof Error) {
    return error.message;
  }
  return "Unexpected application error.";
}
