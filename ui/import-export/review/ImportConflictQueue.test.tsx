// @vitest-environment jsdom
import { StrictMode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import type { Contact, TempDraft } from "../../model";
import { contact, database } from "../../model/testing/records";
import { useDataStore, type ConflictResolution } from "../../store";
import { memoryFsForFile, resetDataStore } from "../../shell/testing/harness";
import { planImport, type ImportConflict } from "../planner";
import { draft } from "../planner/testing/drafts";
import { ImportConflictQueue } from "./ImportConflictQueue";
import { conflictOf } from "./testing/conflicts";

memoryFsForFile();

const anna = contact("anna", { firstName: "Anna", lastName: "Berg", email: "anna@x.de", phone: "030 1", city: "Köln" });
const ben = contact("ben", { firstName: "Ben", lastName: "Kurz", email: "ben@x.de", phone: "040 1" });
const cem = contact("cem", { firstName: "Cem", lastName: "Adler", email: "cem@x.de" });

let resolutions: ConflictResolution[];

beforeEach(() => {
  useDataStore.setState({ db: database({ contacts: [anna, ben, cem] }), loaded: true });
  resolutions = [];
  const resolve = useDataStore.getState().resolveImportConflict;
  useDataStore.setState({
    resolveImportConflict: (drafts: readonly TempDraft[], resolution: ConflictResolution) => {
      resolutions.push(resolution);
      resolve(drafts, resolution);
    },
  });
});
afterEach(() => {
  cleanup();
  resetDataStore();
});

function renderQueue(queue: readonly ImportConflict[] | null, paused = false) {
  const onFinished = vi.fn();
  const onAborted = vi.fn<(remaining: number) => void>();
  const view = (list: readonly ImportConflict[] | null, hold: boolean) => (
    <StrictMode>
      <ImportConflictQueue queue={list} paused={hold} onFinished={onFinished} onAborted={onAborted} />
    </StrictMode>
  );
  const { rerender } = render(view(queue, paused));
  return { onFinished, onAborted, rerender: (list: readonly ImportConflict[] | null, hold = false) => rerender(view(list, hold)) };
}

const title = () => screen.getByRole("dialog").querySelector("h2")?.textContent;
const click = (name: string) => fireEvent.click(screen.getByRole("button", { name }));
const contacts = () => useDataStore.getState().db.contacts;
const byName = (first: string): Contact[] => contacts().filter((person) => person.firstName === first);

/** Anna with a new phone, Ben with a new city, Cem twice with other mail. */
function fourCases(): ImportConflict[] {
  return [
    conflictOf("email:anna@x.de|0", [anna], [draft({ firstName: "Anna", lastName: "Berg", email: "anna@x.de", phone: "030 2" })], 0),
    conflictOf("email:ben@x.de|0", [ben], [draft({ firstName: "Ben", lastName: "Kurz", email: "ben@x.de", city: "Bonn" })], 1),
    conflictOf("email:cem@x.de|0", [cem], [draft({ firstName: "Cem", lastName: "Adler", email: "cem@x.de", phone: "1" })], 2),
    conflictOf("name:dora", [], [draft({ firstName: "Dora", city: "A" }), draft({ firstName: "Dora", city: "B" })], 3),
  ];
}

describe("ImportConflictQueue", () => {
  it("settles the cases in order, merging or keeping apart, and ends once", () => {
    const queue = fourCases().slice(1, 4);
    const { onFinished, onAborted } = renderQueue(queue);
    expect(title()).toBe("Unterschiedliche Angaben klären — 1 von 3");
    expect(screen.getByRole("dialog").querySelector("[aria-label='Schließen']")).toBeNull();

    // Ben: the draft's city is taken, the stored contact stays the one.
    fireEvent.click(screen.getByRole("radio", { name: "Ort: Bonn" }));
    click("Zu einem Eintrag zusammenlegen");
    expect(resolutions[0]).toEqual({
      kind: "merge",
      targetId: "ben",
      sourceIds: ["entwurf-1"],
      overrides: { firstName: "Ben", lastName: "Kurz", email: "ben@x.de", phone: "040 1", city: "Bonn", notes: "" },
    });
    expect(byName("Ben")).toEqual([expect.objectContaining({ id: "ben", city: "Bonn" })]);
    expect(useDataStore.getState().undo?.label).toBe("2 Kontakte zusammengeführt");

    // Cem: kept apart, the draft becomes a contact of its own.
    expect(title()).toBe("Unterschiedliche Angaben klären — 2 von 3");
    click("Das sind verschiedene Personen");
    expect(resolutions[1]).toEqual({ kind: "distinct", existingIds: ["cem"] });
    const cems = byName("Cem");
    expect(cems).toHaveLength(2);
    expect(useDataStore.getState().db.distinctPersons).toEqual([cems.map((person) => person.id).sort()]);

    // Dora: two drafts and nobody stored.
    expect(title()).toBe("Unterschiedliche Angaben klären — 3 von 3");
    click("Das sind verschiedene Personen");
    expect(resolutions[2]).toEqual({ kind: "distinct", existingIds: [] });
    expect(byName("Dora")).toHaveLength(2);

    expect(onFinished).toHaveBeenCalledTimes(1);
    expect(onAborted).not.toHaveBeenCalled();
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("shows the newest source on the left and the draft's source label", () => {
    const dated = { ...draft({ firstName: "Anna", lastName: "Berg", email: "anna@x.de" }), source: { label: "Kunden 2023", year: 2023 } };
    renderQueue([conflictOf("email:anna@x.de|0", [anna], [dated])]);
    const firstNames = screen.getAllByRole("radio", { name: "Vorname: Anna" });
    expect(firstNames).toHaveLength(2);
    const heads = screen.getAllByRole("button", { name: "Alles von hier übernehmen" }).map((button) => button.parentElement?.textContent);
    expect(heads[0]).toContain("Kunden 2023");
    expect(heads[1]).toContain("angelegt am 1.1.2024");
    // The stored contact is richer and so the primary, though on the right.
    click("Zu einem Eintrag zusammenlegen");
    expect(resolutions[0]).toMatchObject({ kind: "merge", targetId: "anna", sourceIds: ["entwurf-0"] });
  });

  it.each([
    { name: "at case 2 of 4", settle: 1, footer: "Abbrechen — übrige 3 Personen nicht importieren", remaining: 3 },
    { name: "at the last case", settle: 3, footer: "Abbrechen — übrige Person nicht importieren", remaining: 1 },
  ])("aborts $name: the rest is not imported, settled cases stay", ({ settle, footer, remaining }) => {
    const { onAborted, onFinished } = renderQueue(fourCases());
    for (let i = 0; i < settle; i++) click("Das sind verschiedene Personen");
    const before = contacts().length;

    click(footer);
    expect(onAborted).toHaveBeenCalledWith(remaining);
    expect(onAborted).toHaveBeenCalledTimes(1);
    expect(onFinished).not.toHaveBeenCalled();
    expect(contacts()).toHaveLength(before);
    expect(before).toBe(3 + settle);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("leaves out a stored contact deleted meanwhile, and passes over a case left with one draft", () => {
    const queue = [
      conflictOf("email:anna@x.de|0", [anna, ben], [draft({ firstName: "Anna", lastName: "Berg", email: "anna@x.de", phone: "030 2" })], 0),
      conflictOf("email:cem@x.de|0", [cem], [draft({ firstName: "Cem", lastName: "Adler", email: "cem@x.de", phone: "1" })], 1),
    ];
    const { onFinished, rerender } = renderQueue(queue, true);
    expect(screen.queryByRole("dialog")).toBeNull();

    useDataStore.getState().bulkDeleteContacts(["ben", "cem"]);
    rerender(queue);
    expect(title()).toBe("Unterschiedliche Angaben klären — 1 von 2");
    expect(screen.getAllByRole("button", { name: "Alles von hier übernehmen" })).toHaveLength(2);
    expect(screen.queryByText("Ben Kurz")).toBeNull();

    click("Das sind verschiedene Personen");
    expect(resolutions).toEqual([{ kind: "distinct", existingIds: ["anna"] }]);
    expect(onFinished).toHaveBeenCalledTimes(1);
    // Cem's draft contradicts nobody any more and comes in as it is.
    expect(byName("Cem")).toEqual([expect.objectContaining({ lastName: "Adler", phone: "1" })]);
    expect(useDataStore.getState().undo?.label).toBe("1 Kontakt importiert");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("passes over a first case that cannot be shown, once, and ends when none is left", () => {
    const queue = fourCases().slice(1, 3);
    useDataStore.getState().bulkDeleteContacts(["ben"]);
    const { onFinished } = renderQueue(queue);
    expect(title()).toBe("Unterschiedliche Angaben klären — 2 von 2");
    expect(byName("Ben")).toHaveLength(1);

    act(() => useDataStore.getState().bulkDeleteContacts(["cem"]));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(onFinished).toHaveBeenCalledTimes(1);
    expect(byName("Cem")).toHaveLength(1);
    expect(byName("Ben")).toHaveLength(1);
  });

  it("shows nothing without a queue or while paused, and starts a new queue at its first case", () => {
    const queue = fourCases();
    const { rerender } = renderQueue(null);
    expect(screen.queryByRole("dialog")).toBeNull();

    rerender(queue, true);
    expect(screen.queryByRole("dialog")).toBeNull();
    rerender(queue);
    click("Das sind verschiedene Personen");
    expect(title()).toBe("Unterschiedliche Angaben klären — 2 von 4");

    rerender(queue, true);
    expect(screen.queryByRole("dialog")).toBeNull();
    rerender(queue);
    expect(title()).toBe("Unterschiedliche Angaben klären — 2 von 4");

    rerender(fourCases());
    expect(title()).toBe("Unterschiedliche Angaben klären — 1 von 4");
  });

  it("ignores Escape and clicks beside the dialog", () => {
    const { onAborted, onFinished } = renderQueue(fourCases());
    fireEvent.keyDown(document, { key: "Escape" });
    fireEvent.click(document.querySelector("[aria-hidden='true'].fixed, .fixed > [aria-hidden='true']") as Element);
    expect(title()).toBe("Unterschiedliche Angaben klären — 1 von 4");
    expect(onAborted).not.toHaveBeenCalled();
    expect(onFinished).not.toHaveBeenCalled();
  });

  it("tells a draft from a stored contact whose id looks like a temporary one", () => {
    const stored = contact("entwurf-0", { firstName: "Anna", lastName: "Berg", email: "anna@x.de", phone: "030 1" });
    useDataStore.setState({ db: database({ contacts: [stored] }) });
    const incoming = draft({ firstName: "Anna", lastName: "Berg", email: "anna@x.de", phone: "030 2" });
    const plan = planImport([stored], [incoming], [], "2026-01-01T00:00:00.000Z");
    renderQueue(plan.pending);

    const checked = (row: string) => screen.getAllByRole("radio", { name: new RegExp(`^${row}:`) }).filter((radio) => (radio as HTMLInputElement).checked);
    for (const row of ["Vorname", "Nachname", "E-Mail", "Telefon"]) expect(checked(row)).toHaveLength(1);
    click("Zu einem Eintrag zusammenlegen");
    expect(contacts().map((person) => [person.id, person.phone])).toEqual([["entwurf-0", "030 1"]]);
  });
});
