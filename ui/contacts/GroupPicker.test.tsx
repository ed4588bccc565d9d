// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { contact, database, group } from "../model/testing/records";
import { useDataStore } from "../store";
import { GroupPicker, type GroupPickerProps } from "./GroupPicker";

const initialState = useDataStore.getState();
afterEach(() => {
  cleanup();
  useDataStore.setState(initialState, true);
});

function renderPicker(props: Partial<GroupPickerProps> = {}) {
  useDataStore.setState({
    db: database({
      contacts: [contact("a"), contact("b"), contact("old", { archived: true })],
      groups: [
        group("g1", "Verein", ["a", "b", "old"], { color: "teal" }),
        group("g2", "familie", ["a"]),
        group("g3", "Chor", ["old"]),
      ],
    }),
  });
  const onConfirm = vi.fn();
  render(<GroupPicker onCancel={() => {}} onConfirm={onConfirm} {...props} />);
  return { onConfirm, user: userEvent.setup() };
}

const rows = () => screen.queryAllByRole("checkbox").map((row) => row.textContent);
const confirmButton = (label = "Hinzufügen") => screen.getByRole("button", { name: label }) as HTMLButtonElement;

describe("GroupPicker", () => {
  it("offers the groups by name with their active members", () => {
    renderPicker();
    expect(rows()).toEqual(["Chor0 Kontakte", "familie1 Kontakt", "Verein2 Kontakte"]);
    expect(screen.getByText("0 ausgewählt")).toBeTruthy();
    expect(confirmButton().disabled).toBe(true);
  });

  it("confirms the ticked groups in ticking order", async () => {
    const { onConfirm, user } = renderPicker();
    await user.click(screen.getByRole("checkbox", { name: /Verein/ }));
    await user.click(screen.getByRole("checkbox", { name: /Chor/ }));
    await user.click(screen.getByRole("checkbox", { name: /familie/ }));
    await user.click(screen.getByRole("checkbox", { name: /Chor/ }));
    expect(screen.getByRole("checkbox", { name: /Verein/ }).getAttribute("aria-checked")).toBe("true");
    await user.click(confirmButton());
    expect(onConfirm).toHaveBeenCalledWith(["g1", "g2"], []);
  });

  it("counts a typed existing group as chosen, in its own spelling", async () => {
    const { onConfirm, user } = renderPicker({ allowNew: true });
    await user.type(screen.getByLabelText("Neue Gruppe"), " FAMILIE ");
    expect(screen.getByText("„familie“ gibt es schon — die Kontakte wandern dorthin.")).toBeTruthy();
    expect(screen.getByText("1 ausgewählt")).toBeTruthy();
    await user.click(screen.getByRole("checkbox", { name: /familie/ }));
    expect(screen.getByText("1 ausgewählt")).toBeTruthy();
    await user.click(confirmButton());
    expect(onConfirm).toHaveBeenCalledWith(["g2"], []);
  });

  it("a new name and two ticked groups count 3, and Enter confirms", async () => {
    const { onConfirm, user } = renderPicker({ allowNew: true });
    await user.click(screen.getByRole("checkbox", { name: /Verein/ }));
    await user.click(screen.getByRole("checkbox", { name: /Chor/ }));
    await user.type(screen.getByLabelText("Neue Gruppe"), "Weihnachtskarten");
    expect(screen.getByText("3 ausgewählt")).toBeTruthy();
    await user.type(screen.getByLabelText("Neue Gruppe"), "{Enter}");
    expect(onConfirm).toHaveBeenCalledWith(["g1", "g3"], ["Weihnachtskarten"]);
  });

  it.each([
    { allowNew: true, note: "Noch keine Gruppen — tipp oben einen Namen, dann entsteht die erste." },
    { allowNew: false, note: "Keine Gruppen verfügbar." },
  ])("without offered groups shows its note (allowNew $allowNew)", ({ allowNew, note }) => {
    renderPicker({ allowNew, excludeIds: new Set(["g1", "g2", "g3"]), confirmLabel: "Entfernen" });
    expect(rows()).toEqual([]);
    expect(screen.getByText(note)).toBeTruthy();
    expect(confirmButton("Entfernen").disabled).toBe(true);
  });

  it("follows changes of the data while open", () => {
    renderPicker();
    act(() => useDataStore.setState((state) => ({ db: { ...state.db, groups: state.db.groups.slice(1) } })));
    expect(rows()).toEqual(["Chor0 Kontakte", "familie1 Kontakt"]);
  });
});
