import { render } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";

import { formSchema } from "../../template";
import { FieldsView, type FieldFocusRequest } from "./fields-view";

/** The Fields view over a text of its own, for tests: the text as it stands is always readable. */
export function renderFields(
  initial: string,
  options: {
    template?: string;
    formId?: string;
    focusRequest?: FieldFocusRequest | null;
    federalResults?: string | null;
  } = {},
) {
  const state = { text: initial };
  const schema = options.template === undefined ? null : formSchema(options.template);
  function Harness(props: { formId?: string; focusRequest?: FieldFocusRequest | null }) {
    const [text, setText] = useState(initial);
    const [search, setSearch] = useState("");
    state.text = text;
    return (
      <FieldsView
        templateText={text}
        schema={schema}
        searchText={search}
        onSearch={setSearch}
        onEdit={(edit) =>
          setText((current) => {
            state.text = edit(current);
            return state.text;
          })
        }
        formId={props.formId}
        focusRequest={props.focusRequest}
        federalResults={options.federalResults ?? null}
      />
    );
  }
  const user = userEvent.setup();
  const view = render(<Harness formId={options.formId} focusRequest={options.focusRequest} />);
  return {
    user,
    /** The text now, line by line. */
    lines: () => state.text.split("\n"),
    text: () => state.text,
    /** Shows the view again with other props, as the workspace does on a form change. */
    rerender: (props: { formId?: string; focusRequest?: FieldFocusRequest | null }) =>
      view.rerender(<Harness {...props} />),
  };
}
