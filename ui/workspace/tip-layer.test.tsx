// @vitest-environment jsdom
import { act, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { TipLayer } from "./tip-layer";

/** A pointer event as the window sends it; jsdom has no PointerEvent of its own. */
function pointer(type: string, target: Element, relatedTarget: Element | null = null): void {
  act(() => {
    target.dispatchEvent(new MouseEvent(type, { bubbles: true, relatedTarget }));
  });
}

function Page({ withButton = true }: { withButton?: boolean }) {
  return (
    <>
      {withButton && (
        <button type="button" data-tip="Save file (Ctrl+S)">
          Save file
        </button>
      )}
      <p>The banner</p>
      <TipLayer />
    </>
  );
}

function page() {
  const { rerender } = render(<Page />);
  return {
    save: screen.getByRole("button"),
    banner: screen.getByText("The banner"),
    dropButton: () => rerender(<Page withButton={false} />),
  };
}

function rest(): void {
  act(() => {
    vi.advanceTimersByTime(600);
  });
}

function tip(): HTMLElement | null {
  return screen.queryByRole("tooltip");
}

describe("TipLayer", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it("shows a control's tip once the pointer rests on it, and takes it away on leaving", () => {
    const { save, banner } = page();
    pointer("pointerover", save);
    expect(tip()).toBeNull();
    rest();
    expect(tip()).toHaveTextContent("Save file (Ctrl+S)");
    pointer("pointermove", banner);
    expect(tip()).toBeNull();
    rest();
    expect(tip()).toBeNull();
  });

  it.each([
    ["a press", (save: Element) => pointer("pointerdown", save)],
    [
      "a key",
      (save: Element) =>
        act(() => void save.dispatchEvent(new KeyboardEvent("keydown", { bubbles: true }))),
    ],
  ])("puts the tip away on %s until the pointer has been elsewhere", (_, dismiss) => {
    const { save, banner } = page();
    pointer("pointerover", save);
    rest();
    expect(tip()).toBeInTheDocument();
    dismiss(save);
    expect(tip()).toBeNull();
    pointer("pointermove", save);
    rest();
    expect(tip()).toBeNull();
    pointer("pointermove", banner);
    pointer("pointermove", save);
    rest();
    expect(tip()).toBeInTheDocument();
  });

  it("puts the tip away when the pointer leaves the window", () => {
    const { save } = page();
    pointer("pointerover", save);
    rest();
    pointer("pointerout", save);
    expect(tip()).toBeNull();
  });

  it("takes the tip along when its control is taken off the page under a resting pointer", async () => {
    const { save, dropButton } = page();
    pointer("pointerover", save);
    rest();
    expect(tip()).toBeInTheDocument();
    dropButton();
    await act(async () => {
      await Promise.resolve();
    });
    expect(tip()).toBeNull();
  });
});
