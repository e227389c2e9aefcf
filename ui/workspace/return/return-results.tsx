import { useId } from "react";

import { formatAmount } from "../../results/amount-format";
import { resultSummary } from "../../results/result-summary";
import { destinationText, outgoingLines } from "../../tax-return";
import type { ReturnFormLine } from "./use-return-folder";
import "./return-panel.css";

/** The return's forms with their key figures, and where each line that goes elsewhere goes. */
export function ReturnResults({ lines }: { lines: readonly ReturnFormLine[] }) {
  const headingId = useId();
  const present = new Set(lines.map((line) => line.formId));
  return (
    <section className="return-results" aria-labelledby={headingId}>
      <h3 id={headingId} className="return-results__heading">
        This return
      </h3>
      <ul className="return-results__forms">
        {lines.map((line) => {
          const figures = resultSummary(line.formId, line.resultsText);
          const outgoing =
            line.resultsText === null ? [] : outgoingLines(line.formId, line.resultsText, present);
          return (
            <li key={line.formId} className="return-results__form">
              <p className="return-results__title">
                <span>{line.title}</span>
                <span
                  className={`return-form__standing return-form__standing--${line.standing.kind}`}
                >
                  {line.text}
                </span>
              </p>
              {figures.length > 0 && (
                <dl className="return-results__figures">
                  {figures.map((figure) => (
                    <div key={figure.line}>
                      <dt>{figure.label}</dt>
                      <dd>{formatAmount(figure.amount)}</dd>
                    </div>
                  ))}
                </dl>
              )}
              {outgoing.map((out) => (
                <p key={out.line} className="return-results__goes">
                  {`${out.line}${out.note === "" ? "" : ` ${out.note}`} ${formatAmount(out.amount)} → ${out.links.map(destinationText).join("; ")}`}
                </p>
              ))}
            </li>
          );
        })}
      </ul>
    </section>
  );
}
