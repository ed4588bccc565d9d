// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { Contact } from "../../model";
import { contact, database } from "../../model/testing/records";
import { useDataStore } from "../../store";
import { ContactPicker, type ContactPickerProps } from "./index";

const initialState = useDataStore.getState();
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  useDataStore.setState(initialState, true);
});

const people: Contact[] = [
  contact("zoe", { firstName: "Zoe", lastName: "Berg", email: "zoe@example.de" }),
  contact("ann", { firstName: "Ann", lastName: "Bergen", company: "Bäckerei" }),
  contact("ida", { firstName: "Ida", lastName: "" }),
  contact("max", { firstName: "Max", lastName: "Abel", phone: "0171 55" }),
  contact("old", { firstName: "Olga", lastName: "Alt", archived: true }),
  contact("tom", { firstName: "Tom", lastName: "Cramer" }),
  contact("eva", { firstName: "Eva", lastName: "Bergmann" }),
];

function renderPicker(props: Partial<ContactPickerProps> = {}, contacts: Contact[] = people) {
  useDataStore.setState({ db: database({ contacts }) });
  const onConfirm = vi.fn<(ids: string[]) => void>();
  const onCancel = vi.fn();
  render(<ContactPicker onCancel={onCancel} onConfirm={onConfirm} {...props} />);
  return { onConfirm, onCancel, user: userEvent.setup() };
}

// The name and the line under it; the avatar's initials are left out.
const rows = () => screen.queryAllByRole("checkbox").map((box) => box.closest("label")?.querySelector(".min-w-0")?.textContent);
const box = (name: RegExp) => screen.getByRole("checkbox", { name });
const confirmButton = (label = "Hinzufügen") => screen.getByRole("button", { name: label }) as HTMLButtonElement;
const search = () => screen.getByPlaceholderText("Kontakte suchen…");

describe("ContactPicker", () => {
  it("offers the active contacts not excluded, by last name joined to first name", () => {
    renderPicker({ excludeIds: new Set(["tom"]) });
    // "AbelMax" < "BergenAnn" < "BergZoe" < "Ida": no blank in the key, so
    // Bergen comes before Berg, and a missing last name sorts by first name.
    expect(rows()).toEqual(["Max Abel", "Ann BergenBäckerei", "Eva Bergmann", "Zoe Bergzoe@example.de", "Ida "]);
    expect(screen.getByText("0 ausgewählt")).toBeTruthy();
    expect(confirmButton().disabled).toBe(true);
    expect(document.activeElement).toBe(search());
  });

  it("searches names, e-mail, company and phone, but not the archive", async () => {
    const { user } = renderPicker();
    const cases: [string, string[]][] = [
      ["  BERG ", ["Ann BergenBäckerei", "Eva Bergmann", "Zoe Bergzoe@example.de"]],
      ["bäck", ["Ann BergenBäckerei"]],
      ["0171", ["Max Abel"]],
      ["olga", []],
    ];
    for (const [text, expected] of cases) {
      await user.clear(search());
      await user.type(search(), text);
      expect(rows()).toEqual(expected);
    }
    expect(screen.getByText("Keine passenden Kontakte.")).toBeTruthy();
    expect(screen.queryByRole("button", { name: /^(Alle|Keine)$/ })).toBeNull();
  });

  it("confirms in ticking order, keeping ticks hidden by the search", async () => {
    const { onConfirm, user } = renderPicker({ confirmLabel: "Einladen" });
    await user.click(box(/Zoe/));
    await user.click(box(/Max/));
    await user.click(box(/Ida/));
    await user.click(box(/Max/));
    await user.type(search(), "ann");
    await user.click(box(/Ann/));
    expect(screen.getByText("3 ausgewählt")).toBeTruthy();
    await user.click(confirmButton("Einladen"));
    expect(onConfirm).toHaveBeenCalledWith(["zoe", "ida", "ann"]);
  });

  it("toggles all listed contacts in list order, and reads Keine at an equal count", async () => {
    const { onConfirm, user } = renderPicker();
    await user.click(box(/Tom/));
    await user.type(search(), "berg");
    await user.click(screen.getByRole("button", { name: "Alle" }));
    expect(screen.getByText("3 ausgewählt")).toBeTruthy();
    expect(box(/Zoe/)).toHaveProperty("checked", true);
    await user.click(confirmButton());
    // "Alle" replaced the selection: Tom is out.
    expect(onConfirm).toHaveBeenLastCalledWith(["ann", "eva", "zoe"]);
  });

  it("clears a selection of as many others as are listed", async () => {
    const { user } = renderPicker();
    for (const name of [/Max/, /Ida/, /Tom/]) await user.click(box(name));
    await user.type(search(), "berg");
    expect(rows()).toEqual(["Ann BergenBäckerei", "Eva Bergmann", "Zoe Bergzoe@example.de"]);
    await user.click(screen.getByRole("button", { name: "Keine" }));
    expect(screen.getByText("0 ausgewählt")).toBeTruthy();
    await user.clear(search());
    expect(box(/Max/)).toHaveProperty("checked", false);
  });

  it("drops ticked contacts that are archived while the picker is open", async () => {
    const { onConfirm, user } = renderPicker();
    await user.click(box(/Zoe/));
    await user.click(box(/Max/));
    act(() => {
      const { db } = useDataStore.getState();
      useDataStore.setState({
        db: { ...db, contacts: db.contacts.map((c) => (c.id === "zoe" ? { ...c, archived: true } : c)) },
      });
    });
    expect(screen.getByText("1 ausgewählt")).toBeTruthy();
    await user.click(confirmButton());
    expect(onConfirm).toHaveBeenCalledWith(["max"]);
  });

  it("renders only a window of a long list, yet selects all of it", async () => {
    const many = Array.from({ length: 5000 }, (_, i) => contact(`c${i}`, { firstName: "P", lastName: String(i).padStart(4, "0") }));
    const { onConfirm, onCancel, user } = renderPicker({}, many);
    expect(screen.getAllByRole("checkbox").length).toBeLessThan(100);
    await user.click(screen.getByRole("button", { name: "Alle" }));
    expect(screen.getByText("5000 ausgewählt")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Keine" })).toBeTruthy();
    await user.click(confirmButton());
    expect(onConfirm.mock.calls[0][0]).toHaveLength(5000);
    await user.click(screen.getByRole("button", { name: "Abbrechen" }));
    expect(onCancel).toHaveBeenCalledOnce();
  });
});

describe("ContactPicker, by keyboard through a long list", () => {
  /** A stand-in layout for the list's box: 520 px high at 100 px from the
   * window's top, each row as high as its element says, the list moved up
   * by the box's scroll. */
  function standInBox() {
    const boxTop = 100;
    const boxHeight = 520;
    const isBox = (element: Element) => element.className.includes("max-h-[50vh]");
    vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockImplementation(function (this: HTMLElement) {
      return isBox(this) ? boxHeight : 0;
    });
    const rect = (top: number, height: number) => ({ top, height, bottom: top + height, left: 0, right: 0, width: 0, x: 0, y: top, toJSON: () => ({}) }) as DOMRect;
    vi.spyOn(Element.prototype, "getBoundingClientRect").mockImplementation(function (this: Element) {
      if (isBox(this)) return rect(boxTop, boxHeight);
      const box = this.closest(".overflow-y-auto") as HTMLElement | null;
      const listTop = boxTop - (box?.scrollTop ?? 0);
      if (this.tagName === "UL") return rect(listTop, 0);
      if (this.tagName === "LI") {
        let top = listTop;
        for (let node = this.previousElementSibling; node; node = node.previousElementSibling) top += parseFloat((node as HTMLElement).style.height);
        return rect(top, parseFloat((this as HTMLElement).style.height));
      }
      return rect(0, 0);
    });
    return { boxTop, boxHeight };
  }

  it("keeps the focused row inside the list's box as Tab walks down, and Space ticks the row on screen", { timeout: 30_000 }, async () => {
    const many = Array.from({ length: 5000 }, (_, i) => contact(`c${i}`, { firstName: "P", lastName: String(i).padStart(4, "0") }));
    const { boxTop, boxHeight } = standInBox();
    const { user } = renderPicker({}, many);
    for (let tab = 1; tab <= 30; tab++) {
      await user.tab();
      const row = (document.activeElement as HTMLElement).closest("li")!;
      const { top, bottom } = row.getBoundingClientRect();
      expect(top, `Tab ${tab}`).toBeGreaterThanOrEqual(boxTop);
      expect(bottom, `Tab ${tab}`).toBeLessThanOrEqual(boxTop + boxHeight);
    }
    expect(document.activeElement).toBe(box(/P 0029/));
    await user.keyboard(" ");
    expect(screen.getByText("1 ausgewählt")).toBeTruthy();
    expect((box(/P 0029/) as HTMLInputElement).checked).toBe(true);
  });
});
