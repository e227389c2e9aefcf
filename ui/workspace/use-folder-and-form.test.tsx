// @vitest-environment jsdom
import { renderHook, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import type { FormSchema } from "../template";
import { useFolderAndForm } from "./use-folder-and-form";

const TEMPLATE = "Title: Test form\n\nL1 ;\nL2  { Other income }\n";

describe("useFolderAndForm", () => {
  it("reads the start template's keys just after the first render, not during it", async () => {
    const seen: (FormSchema | null)[] = [];
    const { result } = renderHook(() => {
      const folder = useFolderAndForm(
        {
          otsRoot: "__bundled__",
          formId: "us-1040",
          templateText: TEMPLATE,
          home: "",
          shippedFolder: "",
        },
        false,
      );
      seen.push(folder.schema);
      return folder;
    });

    expect(seen[0]).toBeNull();
    await waitFor(() => expect(result.current.schema).not.toBeNull());
    expect([...(result.current.schema?.keys ?? [])]).toEqual(["L1", "L2"]);
    expect([...(result.current.schema?.listKeys ?? [])]).toEqual(["L1"]);
  });
});
