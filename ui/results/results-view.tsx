import { Calculator } from "lucide-react";

import type { SolverRunResult } from "../bridge";
import { outputPathWording, statusWording } from "./result-text";

function ConsoleSection({ title, text }: { title: string; text: string }) {
  return (
    <section aria-label={title}>
      <h3>{title}</h3>
      <pre className="output-panel" tabIndex={0}>
        {text}
      </pre>
    </section>
  );
}

/** The last solver run: status, output file, results text and console output. */
export function ResultsView({ result }: { result: SolverRunResult | null }) {
  if (result === null) {
    return (
      <div className="empty-state">
        <Calculator size={32} strokeWidth={2} aria-hidden="true" />
        <p>Run a solver to see the generated OpenTaxSolver output.</p>
      </div>
    );
  }
  const hasConsole = result.stdout !== "" || result.stderr !== "";
  return (
    <div className="results-grid">
      <dl className="result-meta">
        <div>
          <dt>Status</dt>
          <dd>{statusWording(result.status_code)}</dd>
        </div>
        <div>
          <dt>Output file</dt>
          <dd>{outputPathWording(result.output_path)}</dd>
        </div>
      </dl>
      {result.output_text !== null && result.output_text !== "" ? (
        <pre className="output-panel" role="region" aria-label="Results text" tabIndex={0}>
          {result.output_text}
        </pre>
      ) : (
        <div className="empty-state empty-state--compact">
          <p>The solver finished without an output text file.</p>
        </div>
      )}
      {hasConsole && (
        <div className="console-output">
          {result.stdout !== "" && <ConsoleSection title="Stdout" text={result.stdout} />}
          {result.stderr !== "" && <ConsoleSection title="Stderr" text={result.stderr} />}
        </div>
      )}
    </div>
  );
}
