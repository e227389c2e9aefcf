// Shared test set-up; component tests opt into the DOM with a `@vitest-environment jsdom` comment.
import "@testing-library/jest-dom/vitest";
import { cleanup } from "@testing-library/react";
import { afterEach, expect } from "vitest";

import { uninstallFakeBridge } from "./fake-bridge";

afterEach(() => {
  if (typeof document !== "undefined") {
    cleanup();
  }
  // A command that the test did not prepare an answer for is a fault of the code under test.
  expect(uninstallFakeBridge(), "commands sent without a prepared answer").toEqual([]);
});
