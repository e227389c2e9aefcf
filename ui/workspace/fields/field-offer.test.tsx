// @vitest-environment jsdom
import { screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { renderFields } from "./fields-harness";

const OREGON =
  "Title: Oregon Form OR-40 - 2025\nFileName1040:\t\t{File-name of Form 1040 output file.}\nL1 5 ;\n";
const KEPT = "/home/ann/my taxes/federal_out.txt";

describe("the federal results offered on the field that names them", () => {
  it.each([
    ["ny-it201", `FileName1040:\t\t"${KEPT}" {File-name of Form 1040 output file.}`],
    ["or-40", `FileName1040:\t\t${KEPT} {File-name of Form 1040 output file.}`],
  ])("writes them as %s's solver reads a name", async (formId, line) => {
    const { user, lines } = renderFields(OREGON, { formId, federalResults: KEPT });
    await user.click(screen.getByRole("button", { name: `Use the federal results ${KEPT}` }));
    expect(lines()[1]).toBe(line);
    // Taken: the field names them as written, so there is nothing more to offer.
    expect(screen.queryByRole("button", { name: /^Use the federal results/ })).toBeNull();
  });

  it("says plainly on the card when their name cannot be given to the solver", () => {
    renderFields(OREGON, { formId: "or-40", federalResults: "/home/ann/{x}/federal_out.txt" });
    expect(screen.queryByRole("button", { name: /^Use the federal results/ })).toBeNull();
    expect(
      screen.getByText(
        "This form's solver cannot be given the file name /home/ann/{x}/federal_out.txt: it reads the rest of the line as the name, so the name must not hold a brace or a line break, nor begin or end with a blank.",
      ),
    ).toBeInTheDocument();
  });
});
