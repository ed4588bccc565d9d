// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { emptyDatabase } from "../model";
import { undoWindowMs, useDataStore } from "../store";
import { resetDataStore } from "./testing/harness";
import { UndoToast } from "./UndoToast";

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date("2025-03-01T10:00:00Z"));
});

afterEach(() => {
  cleanup();
  resetDataStore();
  vi.useRealTimers();
});

function offer(label: string, remainingMs = undoWindowMs) {
  act(() => useDataStore.setState({ undo: { label, db: emptyDatabase(), expiresAt: Date.now() + remainingMs } }));
}

function barWidth(): string {
  return screen.getByTestId("undo-countdown").style.width;
}

function advance(ms: number): void {
  act(() => {
    vi.advanceTimersByTime(ms);
  });
}

describe("undo toast", () => {
  it("counts down from the full bar and goes within 100 ms after the 15 seconds", () => {
    render(<UndoToast />);
    offer("„Anna Berg“ gelöscht");
    expect(screen.getByRole("status").textContent).toContain("„Anna Berg“ gelöscht");
    expect(barWidth()).toBe("100%");

    advance(7500);
    expect(barWidth()).toBe("50%");
    advance(7400);
    expect(screen.queryByRole("status")).not.toBeNull();
    advance(100);
    expect(screen.queryByRole("status")).toBeNull();
    expect(useDataStore.getState().undo).toBeNull();
  });

  it("comes into a live region that is in the page before it, and leaves the region there when it goes", () => {
    const { container } = render(<UndoToast />);
    const region = container.querySelector('[aria-live="polite"]')!;
    expect(region.textContent).toBe("");
    offer("2 Kontakte gelöscht");
    expect(container.querySelector('[aria-live="polite"]')).toBe(region);
    expect(region.contains(screen.getByRole("status"))).toBe(true);
    expect(region.textContent).toContain("2 Kontakte gelöscht");
    fireEvent.click(screen.getByRole("button", { name: "Ausblenden" }));
    expect(container.querySelector('[aria-live="polite"]')).toBe(region);
    expect(region.textContent).toBe("");
  });

  it("dismisses a slot that has already run out when it is first shown", () => {
    offer("3 Kontakte gelöscht", -1);
    render(<UndoToast />);
    expect(screen.queryByRole("status")).toBeNull();
    expect(useDataStore.getState().undo).toBeNull();
  });

  it("starts again from the full bar for a newer slot", () => {
    render(<UndoToast />);
    offer("„Anna Berg“ gelöscht");
    advance(12000);
    expect(barWidth()).toBe("20%");
    offer("Gruppe „Chor“ gelöscht");
    expect(barWidth()).toBe("100%");
    expect(screen.getByRole("status").textContent).toContain("Gruppe „Chor“ gelöscht");
    advance(14000);
    expect(screen.queryByRole("status")).not.toBeNull();
  });

  it("offers the undo and can be hidden", () => {
    const performUndo = vi.fn();
    useDataStore.setState({ performUndo });
    render(<UndoToast />);
    offer("„Anna Berg“ gelöscht");
    fireEvent.click(screen.getByRole("button", { name: "Rückgängig" }));
    expect(performUndo).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole("button", { name: "Ausblenden" }));
    expect(screen.queryByRole("status")).toBeNull();
  });
});
