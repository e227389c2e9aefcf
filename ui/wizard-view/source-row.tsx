import { ExternalLink } from "lucide-react";

import { SOURCE_LINKS } from "../wizard";

/** The IRS pages behind the checklist, opened outside the window without a referrer. */
export function SourceRow() {
  return (
    <p className="source-row">
      {SOURCE_LINKS.map((link) => (
        <a key={link.href} href={link.href} target="_blank" rel="noreferrer noopener">
          {link.label}
          <ExternalLink size={14} strokeWidth={2} aria-hidden="true" />
        </a>
      ))}
    </p>
  );
}
