import { bench, describe } from "vitest";
import { parseTemplate } from "./parse-template";
import { rewriteFieldLine } from "./rewrite-field-line";
import type { TemplateField } from "./template-field";

// A template shaped like a real form: headings, fields with either comment style, a comment over
// several lines, blank and skipped lines.
function generatedTemplate(lineCount: number): string {
  const lines = ["Title:  Generated Return 2025"];
  for (let i = 1; lines.length < lineCount; i += 1) {
    switch (i % 10) {
      case 0:
        lines.push(`{ --- Section ${i} --- }`);
        break;
      case 3:
        lines.push(`L${i}b:   yes   { Answer yes or no, n/a if not filing }`);
        break;
      case 5:
        lines.push(
          `L${i}   ${i * 7}.00   { Amount from the worksheet,`,
          "   see the instructions }",
        );
        break;
      case 7:
        lines.push("");
        break;
      case 8:
        lines.push(`Dependents_${i}:  2  ; count`);
        break;
      default:
        lines.push(`L${i}      ${i * 13}    ; Line ${i} {from W-2}`);
    }
  }
  return lines.slice(0, lineCount).join("\n");
}

function middleField(fields: readonly TemplateField[]): TemplateField {
  return fields[Math.floor(fields.length / 2)] as TemplateField;
}

for (const lineCount of [300, 50_000]) {
  const text = generatedTemplate(lineCount);
  const target = middleField(parseTemplate(text));
  describe(`${lineCount}-line template`, () => {
    bench("parseTemplate", () => {
      parseTemplate(text);
    });
    bench("rewriteFieldLine", () => {
      rewriteFieldLine(text, target, "12345.67");
    });
  });
}
