// @vitest-environment jsdom
import { act, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { KeptView, PUT_AWAY_MS } from "./kept-view";

const rendered = vi.fn();

/** A view with state of its own, that counts its renders. */
function Counter({ label }: { label: string }) {
  rendered();
  const [count, setCount] = useState(0);
  return (
    <button type="button" onClick={() => setCount(count + 1)}>
      {label} {count}
    </button>
  );
}

function Views({ shown, label = "Fields" }: { shown: "a" | "b"; label?: string }) {
  return (
    <>
      <KeptView shown={shown === "a"}>
        <Counter label={label} />
      </KeptView>
      <KeptView shown={shown === "b"}>
        <p>Results</p>
      </KeptView>
    </>
  );
}

function wrapperOf(text: string | RegExp): HTMLElement {
  const wrapper = screen.getByText(text).closest(".kept-view");
  if (!(wrapper instanceof HTMLElement)) throw new Error(`no kept view around ${String(text)}`);
  return wrapper;
}

describe("kept views", () => {
  beforeEach(() => {
    rendered.mockClear();
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it("builds a view only once its tab is shown", () => {
    const { rerender } = render(<Views shown="a" />);
    expect(screen.queryByText("Results")).toBeNull();
    rerender(<Views shown="b" />);
    expect(screen.getByText("Results")).toBeInTheDocument();
  });

  it("keeps a hidden view's own state, and draws edits made meanwhile only when it is shown", () => {
    const { rerender } = render(<Views shown="a" />);
    fireEvent.click(screen.getByRole("button", { name: "Fields 0" }));
    rerender(<Views shown="b" />);
    const before = rendered.mock.calls.length;
    rerender(<Views shown="b" label="Edited" />);
    rerender(<Views shown="b" label="Edited again" />);
    expect(rendered).toHaveBeenCalledTimes(before);
    expect(screen.getByText("Fields 1")).toBeInTheDocument();
    rerender(<Views shown="a" label="Edited again" />);
    expect(screen.getByRole("button", { name: "Edited again 1" })).toBeInTheDocument();
  });

  it("hides a view left behind from assistive technology at once, and from the tab order once settled", () => {
    const { rerender } = render(<Views shown="a" />);
    rerender(<Views shown="b" />);
    const left = wrapperOf(/^Fields/);
    expect(left).toHaveClass("kept-view--hidden");
    expect(left).toHaveAttribute("aria-hidden", "true");
    expect(left).not.toHaveAttribute("inert");
    expect(screen.queryByRole("button")).toBeNull();
    act(() => vi.advanceTimersByTime(PUT_AWAY_MS - 1));
    expect(left).not.toHaveAttribute("inert");
    act(() => vi.advanceTimersByTime(1));
    expect(left).toHaveAttribute("inert");

    rerender(<Views shown="a" />);
    expect(left).not.toHaveClass("kept-view--hidden");
    expect(left).not.toHaveAttribute("aria-hidden");
    expect(left).not.toHaveAttribute("inert");
    expect(wrapperOf("Results")).toHaveAttribute("aria-hidden", "true");
  });

  it("takes a hidden view out of the tab order at once when focus reaches it", () => {
    const { rerender } = render(<Views shown="a" />);
    rerender(<Views shown="b" />);
    const left = wrapperOf(/^Fields/);
    act(() => left.querySelector("button")?.focus());
    expect(left).toHaveAttribute("inert");
  });

  it("takes a view left with focus in it out of the tab order at once", () => {
    const { rerender } = render(<Views shown="a" />);
    act(() => screen.getByRole("button", { name: "Fields 0" }).focus());
    rerender(<Views shown="b" />);
    expect(wrapperOf(/^Fields/)).toHaveAttribute("inert");
  });

  it("keeps a view shown again before it settled in the tab order", () => {
    const { rerender } = render(<Views shown="a" />);
    rerender(<Views shown="b" />);
    rerender(<Views shown="a" />);
    act(() => vi.advanceTimersByTime(PUT_AWAY_MS * 2));
    expect(wrapperOf(/^Fields/)).not.toHaveAttribute("inert");
  });
});
