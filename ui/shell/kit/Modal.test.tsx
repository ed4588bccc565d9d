// @vitest-environment jsdom
import { StrictMode, useState, type ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { Modal } from "./Modal";

// jsdom lays nothing out, so every element has a null offsetParent. Treat an
// element as shown unless it or an ancestor carries `hidden`.
const offsetParent = Object.getOwnPropertyDescriptor(HTMLElement.prototype, "offsetParent");
beforeEach(() => {
  Object.defineProperty(HTMLElement.prototype, "offsetParent", {
    configurable: true,
    get(this: HTMLElement) {
      return this.closest("[hidden]") ? null : this.parentElement;
    },
  });
});
afterEach(() => {
  cleanup();
  if (offsetParent) Object.defineProperty(HTMLElement.prototype, "offsetParent", offsetParent);
  document.body.style.overflow = "";
});

/** A page with a button that opens the dialog, as the pages use it. */
function Page({ children, dismissible, title = "Kontakt bearbeiten" }: { children?: ReactNode; dismissible?: boolean; title?: string }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button onClick={() => setOpen(true)}>Öffnen</button>
      <Modal open={open} onClose={() => setOpen(false)} title={title} dismissible={dismissible}>
        {children}
      </Modal>
    </>
  );
}

function openDialog(): HTMLElement {
  const opener = screen.getByRole("button", { name: "Öffnen" });
  opener.focus();
  fireEvent.click(opener);
  return screen.getByRole("dialog");
}

function tab(shift = false): boolean {
  return fireEvent.keyDown(document.activeElement ?? document.body, { key: "Tab", shiftKey: shift });
}

describe("Modal focus", () => {
  it("focuses the first focusable element, labelled by its title", () => {
    render(<Page><input aria-label="Vorname" /></Page>);
    const dialog = openDialog();
    expect(dialog.getAttribute("aria-modal")).toBe("true");
    expect(screen.getByRole("dialog", { name: "Kontakt bearbeiten" })).toBe(dialog);
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Schließen" }));
  });

  it.each([
    ["plain", false],
    ["strict mode", true],
  ])("leaves the focus on a field the form focused itself (%s)", (_name, strict) => {
    const page = (
      <Page>
        <input aria-label="Vorname" />
        <input aria-label="Nachname" autoFocus />
      </Page>
    );
    render(strict ? <StrictMode>{page}</StrictMode> : page);
    openDialog();
    expect(document.activeElement).toBe(screen.getByLabelText("Nachname"));
    fireEvent.keyDown(document, { key: "Escape" });
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Öffnen" }));
  });

  it("focuses the panel when nothing inside can take the focus, and leaves Tab alone", () => {
    render(
      <Page dismissible={false}>
        <p>Nur Text</p>
      </Page>,
    );
    const dialog = openDialog();
    expect(document.activeElement).toBe(dialog);
    expect(tab()).toBe(true);
  });

  // WebKitGTK sends Shift+Tab as key "Unidentified" with code "Tab".
  const tabKeys = [
    ["key Tab", { key: "Tab", code: "Tab" }],
    ["key Unidentified, code Tab", { key: "Unidentified", code: "Tab" }],
  ] as const;
  describe.each(tabKeys)("traps Tab among the shown focusable elements (%s)", (_name, keys) => {
    function openTrap() {
      render(
        <Page dismissible={false}>
          <input aria-label="Vorname" />
          <button disabled>Gesperrt</button>
          <input aria-label="Nachname" />
          <a href="#x">Link</a>
          <div hidden>
            <button>Versteckt</button>
          </div>
        </Page>,
      );
      openDialog();
      const first = screen.getByLabelText("Vorname");
      const last = screen.getByRole("link", { name: "Link" });
      expect(document.activeElement).toBe(first);
      return { first, middle: screen.getByLabelText("Nachname"), last };
    }
    const press = (shiftKey: boolean) => fireEvent.keyDown(document.activeElement ?? document.body, { ...keys, shiftKey });

    it.each([
      ["Shift+Tab on the first goes to the last", "first", true, "last"],
      ["Tab on the last goes to the first", "last", false, "first"],
    ] as const)("%s", (_case, from, shift, to) => {
      const elements = openTrap();
      elements[from].focus();
      expect(press(shift)).toBe(false);
      expect(document.activeElement).toBe(elements[to]);
    });

    it.each([
      ["Tab on the first", "first", false],
      ["Shift+Tab on the last", "last", true],
      ["Tab in between", "middle", false],
      ["Shift+Tab in between", "middle", true],
    ] as const)("leaves %s to the browser", (_case, from, shift) => {
      const elements = openTrap();
      elements[from].focus();
      expect(press(shift)).toBe(true);
      expect(document.activeElement).toBe(elements[from]);
    });
  });

  it("gives the focus back to the opener and restores the body's overflow", () => {
    document.body.style.overflow = "clip";
    render(<Page><input aria-label="Vorname" /></Page>);
    openDialog();
    expect(document.body.style.overflow).toBe("hidden");
    fireEvent.click(screen.getByRole("button", { name: "Schließen" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.body.style.overflow).toBe("clip");
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Öffnen" }));
  });

  it("restores the state of the dialog below when a second one closes", () => {
    function Stacked() {
      const [inner, setInner] = useState(false);
      return (
        <Page>
          <button onClick={() => setInner(true)}>Weiter</button>
          <Modal open={inner} onClose={() => setInner(false)} title="Zweiter">
            <input aria-label="Innen" />
          </Modal>
        </Page>
      );
    }
    render(<Stacked />);
    openDialog();
    const next = screen.getByRole("button", { name: "Weiter" });
    next.focus();
    fireEvent.click(next);
    const innerClose = screen.getAllByRole("button", { name: "Schließen" })[1];
    expect(document.activeElement).toBe(innerClose);
    fireEvent.click(innerClose);
    expect(document.activeElement).toBe(next);
    expect(document.body.style.overflow).toBe("hidden");
  });
});

describe("Modal dismissal", () => {
  it.each([
    ["Escape", (_dialog: HTMLElement) => fireEvent.keyDown(document, { key: "Escape" })],
    ["a backdrop click", (dialog: HTMLElement) => fireEvent.click(dialog.previousElementSibling as Element)],
  ])("%s closes a dismissible dialog and not one that isn't", (_name, dismiss) => {
    const onClose = vi.fn();
    const { rerender } = render(<Modal open onClose={onClose} title="T">x</Modal>);
    dismiss(screen.getByRole("dialog"));
    expect(onClose).toHaveBeenCalledTimes(1);

    rerender(<Modal open onClose={onClose} title="T" dismissible={false}>x</Modal>);
    dismiss(screen.getByRole("dialog"));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("shows a close button only when dismissible", () => {
    const { rerender } = render(<Modal open onClose={() => {}} title="T">x</Modal>);
    expect(screen.queryByRole("button", { name: "Schließen" })).not.toBeNull();
    rerender(<Modal open onClose={() => {}} title="T" dismissible={false}>x</Modal>);
    expect(screen.queryByRole("button", { name: "Schließen" })).toBeNull();
  });

  it("stops listening once closed", () => {
    const onClose = vi.fn();
    const { rerender } = render(<Modal open onClose={onClose}>x</Modal>);
    rerender(<Modal open={false} onClose={onClose}>x</Modal>);
    fireEvent.keyDown(document, { key: "Escape" });
    expect(onClose).not.toHaveBeenCalled();
  });
});

describe("Modal content", () => {
  it("mounts its content afresh at every opening", () => {
    function Counter() {
      const [count, setCount] = useState(0);
      return <button onClick={() => setCount(count + 1)}>{`Zähler ${count}`}</button>;
    }
    const { rerender } = render(<Modal open onClose={() => {}}><Counter /></Modal>);
    fireEvent.click(screen.getByRole("button", { name: "Zähler 0" }));
    expect(screen.queryByRole("button", { name: "Zähler 1" })).not.toBeNull();
    rerender(<Modal open={false} onClose={() => {}}><Counter /></Modal>);
    expect(screen.queryByRole("dialog")).toBeNull();
    rerender(<Modal open onClose={() => {}}><Counter /></Modal>);
    expect(screen.queryByRole("button", { name: "Zähler 0" })).not.toBeNull();
  });
});
