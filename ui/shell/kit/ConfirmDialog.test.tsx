// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { ConfirmDialog } from "./ConfirmDialog";

afterEach(cleanup);

function renderDialog(props: Partial<Parameters<typeof ConfirmDialog>[0]> = {}) {
  const onCancel = vi.fn();
  const onConfirm = vi.fn();
  render(
    <ConfirmDialog open title="Gruppe wirklich löschen?" confirmLabel="Löschen" onCancel={onCancel} onConfirm={onConfirm} {...props}>
      <p>Die Gruppe wird entfernt.</p>
    </ConfirmDialog>,
  );
  return { onCancel, onConfirm };
}

describe("ConfirmDialog", () => {
  it("puts the text first, then Abbrechen, then the confirm button, and focuses Schließen first", () => {
    renderDialog();
    const dialog = screen.getByRole("dialog", { name: "Gruppe wirklich löschen?" });
    expect(within(dialog).getByText("Die Gruppe wird entfernt.")).toBeTruthy();
    const names = within(dialog)
      .getAllByRole("button")
      .map((button) => button.textContent);
    expect(names).toEqual(["", "Abbrechen", "Löschen"]);
    expect(document.activeElement).toBe(within(dialog).getByRole("button", { name: "Schließen" }));
  });

  it("asks a destructive question as an alert dialog described by its text, with the focus on Abbrechen", () => {
    renderDialog({ tone: "danger" });
    expect(screen.queryByRole("dialog")).toBeNull();
    const dialog = screen.getByRole("alertdialog", { name: "Gruppe wirklich löschen?" });
    expect(dialog.getAttribute("aria-modal")).toBe("true");
    expect(document.getElementById(dialog.getAttribute("aria-describedby")!)?.textContent).toBe("Die Gruppe wird entfernt.");
    expect(document.activeElement).toBe(within(dialog).getByRole("button", { name: "Abbrechen" }));
  });

  it.each([
    ["Abbrechen", "onCancel"],
    ["Löschen", "onConfirm"],
  ] as const)("%s calls %s only", (label, called) => {
    const handlers = renderDialog();
    fireEvent.click(screen.getByRole("button", { name: label }));
    expect(handlers[called]).toHaveBeenCalledTimes(1);
    expect(handlers[called === "onCancel" ? "onConfirm" : "onCancel"]).not.toHaveBeenCalled();
  });

  it("Escape cancels", () => {
    const { onCancel, onConfirm } = renderDialog();
    fireEvent.keyDown(document, { key: "Escape" });
    expect(onCancel).toHaveBeenCalledTimes(1);
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it("a disabled confirm leaves Abbrechen working", () => {
    const { onCancel, onConfirm } = renderDialog({ confirmDisabled: true });
    const confirm = screen.getByRole("button", { name: "Löschen" }) as HTMLButtonElement;
    expect(confirm.disabled).toBe(true);
    fireEvent.click(confirm);
    expect(onConfirm).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "Abbrechen" }));
    expect(onCancel).toHaveBeenCalledTimes(1);
  });

  it("renders nothing while closed", () => {
    renderDialog({ open: false });
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
