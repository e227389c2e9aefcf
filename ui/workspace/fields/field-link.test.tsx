// @vitest-environment jsdom
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it } from "vitest";

import { ResultsView } from "../../results/results-view";
import { solverRun } from "../../test/solver-run";
import { formSchema } from "../../template";
import { FieldsView, type FieldFocusRequest } from "./fields-view";

const TEMPLATE = "Title: T\nL1a ;\nL1b ;\n";
const RETURN = "Title: T\nL1a  52000 ;\nL1b  123OO ;\n";
const FAILED = solverRun({
  status_code: 1,
  output_text: `Cannot read the value "123OO" of key L1b on line 3: it is neither a number nor a date.`,
});

/** The results and the fields side by side, joined as the workspace joins them. */
function Joined() {
  const schema = formSchema(TEMPLATE);
  const [request, setRequest] = useState<FieldFocusRequest | null>(null);
  const [search, setSearch] = useState("");
  return (
    <>
      <ResultsView
        result={FAILED}
        fieldKeys={schema.keys}
        onShowField={(key) => setRequest({ key })}
      />
      <FieldsView
        templateText={RETURN}
        schema={schema}
        searchText={search}
        onSearch={setSearch}
        onEdit={() => undefined}
        focusRequest={request}
      />
    </>
  );
}

describe("a solver error's link to its field", () => {
  it("puts the focus in the field the error names, each time it is pressed", async () => {
    const user = userEvent.setup();
    render(<Joined />);
    const link = screen.getByRole("button", { name: "Go to field L1b" });
    await user.click(link);
    expect(screen.getByRole("textbox", { name: "Line 1b" })).toHaveFocus();
    await user.click(link);
    expect(screen.getByRole("textbox", { name: "Line 1b" })).toHaveFocus();
    expect(screen.getByRole("textbox", { name: "Line 1b" })).toHaveAccessibleDescription(
      "not a number the solver reads",
    );
  });
});
