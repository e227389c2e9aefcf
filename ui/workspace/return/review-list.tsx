import { AlertOctagon, AlertTriangle, Info, type LucideIcon } from "lucide-react";
import { useId } from "react";

import { NOTHING_FOUND, fieldPlace, type Finding, type Severity } from "../../tax-return";
import "./review-list.css";

interface ReviewListProps {
  findings: readonly Finding[];
  /** Opens a finding's form, at its field where it names one. */
  onShow(formId: string, key: string | null): void;
}

// The colour tells the severity at a glance; the word says it to a screen reader.
const SEVERITY: Readonly<Record<Severity, { word: string; Icon: LucideIcon }>> = {
  error: { word: "Error", Icon: AlertOctagon },
  warning: { word: "Warning", Icon: AlertTriangle },
  note: { word: "Note", Icon: Info },
};

/** "Check the return": what to mend before mailing, most serious first, each with the way to it. */
export function ReviewList({ findings, onShow }: ReviewListProps) {
  const headingId = useId();
  return (
    <section className="review-list" aria-labelledby={headingId}>
      <h3 id={headingId} className="review-list__heading">
        Check the return
      </h3>
      {findings.length === 0 ? (
        <p className="review-list__none">{NOTHING_FOUND}</p>
      ) : (
        <ul className="review-list__findings">
          {findings.map((finding, index) => {
            const { word, Icon } = SEVERITY[finding.severity];
            return (
              <li
                key={`${index}:${finding.formId}:${finding.key ?? ""}`}
                className={`review-finding review-finding--${finding.severity}`}
              >
                <Icon className="review-finding__icon" size={15} aria-hidden="true" />
                <p className="review-finding__text">
                  <span className="visually-hidden">{`${word}: `}</span>
                  {finding.text}
                </p>
                <button
                  type="button"
                  className="text-button review-finding__show"
                  aria-label={`Show ${fieldPlace(finding.formId, finding.key)}`}
                  onClick={() => onShow(finding.formId, finding.key)}
                >
                  Show
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
