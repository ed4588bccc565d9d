// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { Group } from "../../model";
import { contact, database, group } from "../../model/testing/records";
import { useDataStore, type GroupFields } from "../../store";
import { GroupForm } from "./GroupForm";

const initialState = useDataStore.getState();
afterEach(() => {
  cleanup();
  useDataStore.setState(initialState, true);
});

const groups = [
  group("g1", "Team", ["a"], { color: "teal", description: "Die Leute" }),
  group("g2", "Chor", ["a", "b", "old"]),
  group("g3", "chor", []),
];

function renderForm(initial?: Group) {
  useDataStore.setState({
    db: database({
      contacts: [contact("a"), contact("b"), contact("old", { archived: true })],
      groups,
    }),
  });
  const onSubmit = vi.fn<(fields: GroupFields) => void>();
  const onCancel = vi.fn();
  render(<GroupForm initial={initial} onCancel={onCancel} onSubmit={onSubmit} />);
  return { onSubmit, onCancel, user: userEvent.setup(), name: () => screen.getByLabelText("Name") as HTMLInputElement };
}

const note = () => screen.queryByRole("note")?.textContent ?? null;

describe("GroupForm", () => {
  it("creates with trimmed fields, indigo by default, and no empty description", async () => {
    const { onSubmit, user, name } = renderForm();
    expect(document.activeElement).toBe(name());
    expect(screen.getByRole("button", { name: "indigo" }).getAttribute("aria-pressed")).toBe("true");
    expect(screen.getAllByRole("button", { pressed: false })).toHaveLength(16);
    await user.type(name(), "  Nachbarn ");
    await user.type(screen.getByLabelText("Beschreibung"), "   ");
    await user.click(screen.getByRole("button", { name: "rose" }));
    await user.click(screen.getByRole("button", { name: "Gruppe anlegen" }));
    expect(onSubmit).toHaveBeenCalledWith({ name: "Nachbarn", color: "rose" });
  });

  it("refuses an empty name until a valid submit, by button or Enter", async () => {
    const { onSubmit, user, name } = renderForm();
    await user.type(name(), "   {Enter}");
    expect(screen.getByText("Name ist erforderlich.")).toBeTruthy();
    await user.type(name(), "x");
    expect(screen.getByText("Name ist erforderlich.")).toBeTruthy();
    expect(onSubmit).not.toHaveBeenCalled();
    await user.type(name(), "{Enter}");
    expect(onSubmit).toHaveBeenCalledWith({ name: "x", color: "indigo" });
    expect(screen.queryByText("Name ist erforderlich.")).toBeNull();
  });

  it("edits from the group's fields and keeps a description", async () => {
    const { onSubmit, onCancel, user, name } = renderForm(groups[0]);
    expect(name().value).toBe("Team");
    expect(screen.getByRole("button", { name: "teal" }).getAttribute("aria-pressed")).toBe("true");
    await user.type(screen.getByLabelText("Beschreibung"), " und mehr ");
    await user.click(screen.getByRole("button", { name: "Speichern" }));
    expect(onSubmit).toHaveBeenCalledWith({ name: "Team", description: "Die Leute und mehr", color: "teal" });
    await user.click(screen.getByRole("button", { name: "Abbrechen" }));
    expect(onCancel).toHaveBeenCalledOnce();
  });

  it("warns before a rename merges, naming the first namesake and its active members", async () => {
    const { user, name } = renderForm(groups[0]);
    await user.clear(name());
    await user.type(name(), "  CHOR ");
    expect(note()).toBe(
      "„Chor“ gibt es schon. Beim Speichern werden die beiden Gruppen zusammengelegt — 2 Kontakte kommen dazu, " +
        "und die andere Gruppe verschwindet. Rückgängig geht über die Leiste unten.",
    );
    await user.clear(name());
    await user.type(name(), "Chorus");
    expect(note()).toBeNull();
  });

  it("shows no note for the own name in other letter case, unless the store would merge", async () => {
    const cases: [Group, string, string | null][] = [
      [groups[0], "TEAM", null],
      [groups[0], " Team ", null],
      // "Chor" to "CHOR" while "chor" exists: the store merges, so the form says so.
      [groups[1], "CHOR", "„chor“"],
      [groups[1], "Chor", null],
    ];
    for (const [edited, typed, expected] of cases) {
      const { user, name } = renderForm(edited);
      await user.clear(name());
      await user.type(name(), typed);
      if (expected === null) expect(note()).toBeNull();
      else expect(note()).toContain(`${expected} gibt es schon. Beim Speichern`);
      cleanup();
    }
  });

  it("tells on creating that a second group of the name will exist", async () => {
    const { onSubmit, user, name } = renderForm();
    await user.type(name(), "team");
    expect(note()).toBe("„Team“ gibt es schon. Beim Anlegen entsteht eine zweite Gruppe mit diesem Namen.");
    await user.click(screen.getByRole("button", { name: "Gruppe anlegen" }));
    expect(onSubmit).toHaveBeenCalledWith({ name: "team", color: "indigo" });
  });
});
