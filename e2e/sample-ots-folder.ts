// A small OpenTaxSolver folder of our own for the real-window tests: three templates and shell
// solvers that write their results as the real ones do. The California solver fails as the real
// one does when the federal results it names cannot be opened.
import { chmodSync, mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";

/** The folder's files by their paths inside it. */
export const SAMPLE_OTS_FILES: Readonly<Record<string, string>> = {
  "tax_form_files/US_1040/US_1040_template.txt":
    "Title:  US Federal 1040 Tax Form - 2025\n\nStatus  Single  { Single, Married/Joint }\nL1a ;  { Wages }\n",
  "tax_form_files/CA_540/CA_540_2025_template.txt":
    "Title:  CA State Tax Form 540 - 2025\n\nFileName  tax_form_files/US_1040/fed_out.txt  { File-name of Federal Return output file. }\nL12 ;\n",
  "tax_form_files/Form_CA_5805/Form_5805_template.txt":
    "Title:  Form 5805 for Tax Year 2025\n\nYourName:\nQuest1  { (answer: Yes, No) }\n",
  "bin/taxsolve_US_1040_2025": [
    "#!/bin/sh",
    'out="${1%.txt}_out.txt"',
    '{ echo \'Title: US 1040\'; for n in $(seq 1 60); do echo "L$n = 0.00"; done; } > "$out"',
    'echo "Results written to $out"',
    "",
  ].join("\n"),
  "bin/taxsolve_CA_540_2025": [
    "#!/bin/sh",
    "fed=$(sed -n 's/^FileName[[:space:]]*\\([^[:space:]{]*\\).*/\\1/p' \"$1\")",
    'out="${1%.txt}_out.txt"',
    'if [ ! -r "$fed" ]; then',
    '  echo "Error: Could not open Federal return \'$fed\'." | tee "$out"',
    "  exit 1",
    "fi",
    "printf 'Title: CA 540\\nL13 = 1.00\\n' > \"$out\"",
    "",
  ].join("\n"),
  "bin/taxsolve_CA_5805_2025": "#!/bin/sh\nprintf 'Title: 5805\\n' > \"${1%.txt}_out.txt\"\n",
};

/** Makes the folder at `folder`, its solvers executable. */
export function makeSampleOtsFolder(folder: string): void {
  for (const [path, text] of Object.entries(SAMPLE_OTS_FILES)) {
    mkdirSync(dirname(join(folder, path)), { recursive: true });
    writeFileSync(join(folder, path), text);
    if (path.startsWith("bin/")) chmodSync(join(folder, path), 0o755);
  }
}
