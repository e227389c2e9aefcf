/** The summary's status value: "Completed" for 0, else the exit status or "unknown". */
export function statusWording(statusCode: number | null): string {
  if (statusCode === 0) {
    return "Completed";
  }
  return `Exit ${statusCode === null ? "unknown" : String(statusCode)}`;
}

/** The summary's output file value; only a missing path has a wording, an empty one stays empty. */
export function outputPathWording(outputPath: string | null): string {
  return outputPath ?? "No output file was produced";
}
