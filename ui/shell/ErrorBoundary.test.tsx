// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { ErrorBoundary } from "./ErrorBoundary";

// React rethrows render errors in development; jsdom would print each one.
const quiet = (event: ErrorEvent) => event.preventDefault();
beforeEach(() => window.addEventListener("error", quiet));
afterEach(() => {
  cleanup();
  window.removeEventListener("error", quiet);
});

const page = { broken: true };

function Page() {
  if (page.broken) throw new Error("Kaputte Seite");
  return <p>Seite</p>;
}

describe("ErrorBoundary", () => {
  it("shows the error screen with the message and lets the user carry on", () => {
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    render(
      <ErrorBoundary>
        <Page />
      </ErrorBoundary>,
    );
    expect(screen.getByRole("heading", { name: "Pellavo hat einen Fehler festgestellt" })).toBeTruthy();
    expect(screen.getByText("Kaputte Seite")).toBeTruthy();
    expect(log).toHaveBeenCalledWith("Unerwarteter Fehler in der Oberfläche:", expect.any(Error), expect.any(String));

    page.broken = false;
    fireEvent.click(screen.getByRole("button", { name: "Trotzdem weiterarbeiten" }));
    expect(screen.getByText("Seite")).toBeTruthy();
  });
});
