// @vitest-environment jsdom
import { createRef } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { Badge, Button, Input, KeyCaps, Textarea } from "./index";

afterEach(cleanup);

describe("Button", () => {
  it("does not submit a form unless asked to", () => {
    const onSubmit = vi.fn((event: Event) => event.preventDefault());
    render(
      <form onSubmit={(event) => onSubmit(event.nativeEvent)}>
        <Button>Abbrechen</Button>
        <Button type="submit">Speichern</Button>
      </form>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Abbrechen" }));
    expect(onSubmit).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "Speichern" }));
    expect(onSubmit).toHaveBeenCalledTimes(1);
  });

  it("lets the caller's classes win, forwards its ref and passes attributes through", () => {
    const ref = createRef<HTMLButtonElement>();
    render(
      <Button ref={ref} variant="secondary" size="sm" className="h-12 shadow-none" title="Tipp" disabled>
        Los
      </Button>,
    );
    const button = screen.getByRole("button", { name: "Los" });
    expect(ref.current).toBe(button);
    expect(button.title).toBe("Tipp");
    expect(button.hasAttribute("disabled")).toBe(true);
    const classes = button.className.split(" ");
    expect(classes).toContain("h-12");
    expect(classes).toContain("shadow-none");
    expect(classes).not.toContain("h-8");
    expect(classes).not.toContain("shadow-soft");
  });
});

describe("Input", () => {
  it.each([
    { props: {}, invalid: null, message: null },
    { props: { hint: "Optional" }, invalid: null, message: "Optional" },
    { props: { error: "Pflichtfeld" }, invalid: "true", message: "Pflichtfeld" },
    { props: { hint: "Optional", error: "Pflichtfeld" }, invalid: "true", message: "Pflichtfeld" },
  ])("with $props shows $message", ({ props, invalid, message }) => {
    render(<Input label="Vorname" {...props} />);
    const input = screen.getByLabelText("Vorname");
    expect(input.getAttribute("aria-invalid")).toBe(invalid);
    const describedBy = input.getAttribute("aria-describedby");
    if (message === null) {
      expect(describedBy).toBeNull();
      expect(screen.queryByText("Optional")).toBeNull();
    } else {
      expect(describedBy).toBe(`${input.id}-msg`);
      expect(document.getElementById(describedBy!)?.textContent).toBe(message);
      if (message !== "Optional") expect(screen.queryByText("Optional")).toBeNull();
    }
  });

  it("uses the given id, puts className on the input and forwards its ref", () => {
    const ref = createRef<HTMLInputElement>();
    render(<Input ref={ref} id="email" label="E-Mail" className="w-40" hint="h" />);
    const input = screen.getByLabelText("E-Mail");
    expect(ref.current).toBe(input);
    expect(input.id).toBe("email");
    expect(input.getAttribute("aria-describedby")).toBe("email-msg");
    expect(input.className).toContain("w-40");
  });

  it("gives two inputs without id different ids", () => {
    render(
      <>
        <Input label="A" />
        <Input label="B" />
      </>,
    );
    expect(screen.getByLabelText("A").id).not.toBe(screen.getByLabelText("B").id);
  });
});

describe("Textarea", () => {
  it("has three rows unless told otherwise and is linked to its label", () => {
    render(
      <>
        <Textarea label="Notizen" />
        <Textarea label="Beschreibung" rows={6} />
      </>,
    );
    expect(screen.getByLabelText<HTMLTextAreaElement>("Notizen").rows).toBe(3);
    expect(screen.getByLabelText<HTMLTextAreaElement>("Beschreibung").rows).toBe(6);
  });
});

describe("Badge", () => {
  it("offers a remove button only with onRemove", () => {
    const onRemove = vi.fn();
    const { rerender } = render(<Badge>Verein</Badge>);
    expect(screen.queryByRole("button")).toBeNull();
    rerender(<Badge onRemove={onRemove}>Verein</Badge>);
    const remove = screen.getByRole("button", { name: "Entfernen" });
    expect(remove.getAttribute("type")).toBe("button");
    fireEvent.click(remove);
    expect(onRemove).toHaveBeenCalledTimes(1);
    rerender(
      <Badge onRemove={onRemove} removeLabel="„Verein“ entfernen">
        Verein
      </Badge>,
    );
    expect(screen.getByRole("button", { name: "„Verein“ entfernen" }).textContent).toBe("");
  });
});

describe("KeyCaps", () => {
  it("renders one key per cap, hidden from assistive technology", () => {
    const { container, rerender } = render(<KeyCaps caps={["⌘", "K"]} />);
    const row = container.firstElementChild!;
    expect(row.getAttribute("aria-hidden")).toBe("true");
    expect(Array.from(row.querySelectorAll("kbd"), (key) => key.textContent)).toEqual(["⌘", "K"]);
    rerender(<KeyCaps caps={[]} />);
    expect(container.querySelectorAll("kbd")).toHaveLength(0);
  });
});
