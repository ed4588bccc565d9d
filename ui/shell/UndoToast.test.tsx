// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { emptyDatabase } from "../model";
import { undoWindowMs, useDataStore } from "../store";
import { resetDataStore } from "./testing/harness";
import { Announcer } from "./kit";
import { UndoToast } from "./UndoToast";

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval", "Date", "requestAnimationFrame", "cancelAnimationFrame"] });
  vi.setSystemTime(new Date("2025-03-01T10:00:00Z"));
});

afterEach(() => {
  cleanup();
  resetDataStore();
  vi.useRealTimers();
});


/** A slot with `remainingMs` left, and the frame after which the toast
 * shows it (the countdown's 100 ms steps count from the slot). */
function offer(label: string, remainingMs = undoWindowMs) {
  act(() => useDataStore.setState({ undo: { label, db: emptyDatabase(), expiresAt: Date.now() + remainingMs } }));
  nextFrame();
}

function barWidth(): string {
  return screen.getByTestId("undo-countdown").style.width;
}

function nextFrame(): void {
  act(() => {
    vi.advanceTimersToNextFrame();
  });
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

  it("comes into a live region that is in the page before it, a frame after the change, and leaves the region there when it goes", () => {
    const { container } = render(<UndoToast />);
    const region = container.querySelector('[aria-live="polite"]')!;
    expect(region.textContent).toBe("");
    // The frame in which a focus moved by the same change lands comes first.
    act(() => useDataStore.setState({ undo: { label: "2 Kontakte gelöscht", db: emptyDatabase(), expiresAt: Date.now() + undoWindowMs } }));
    expect(region.textContent).toBe("");
    nextFrame();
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

  it("is a landmark named like the undo key's line of the shortcuts dialog, its button described by its key", () => {
    render(<UndoToast />);
    offer("„Anna Berg“ gelöscht");
    const region = screen.getByRole("region", { name: "Letzte Änderung zurücknehmen" });
    const button = within(region).getByRole("button", { name: "Rückgängig" });
    expect(button.textContent).toBe("Rückgängig");
    expect(document.getElementById(button.getAttribute("aria-describedby")!)?.textContent).toBe("Tastenkürzel: Strg+Z");
  });

  it("says what its button took back", () => {
    render(
      <>
        <UndoToast />
        <Announcer />
      </>,
    );
    offer("3 Kontakte gelöscht");
    fireEvent.click(screen.getByRole("button", { name: "Rückgängig" }));
    nextFrame();
    expect(screen.getByTestId("announcer").textContent).toBe("Rückgängig gemacht: 3 Kontakte gelöscht");
    expect(useDataStore.getState().undo).toBeNull();
  });
});
