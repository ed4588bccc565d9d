// @vitest-environment jsdom
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { cleanup, screen, waitFor, within } from "@testing-library/react";
import type { Database } from "../../model";
import { contact, database, event, group } from "../../model/testing/records";
import { flushSave, useDataStore } from "../../store";
import { resetDataStore } from "../../shell/testing/harness";
import { installExportHost, type ExportHost } from "../../import-export/export/testing/exportHost";
import { dataState, renderGroupRoutes } from "./testing/renderGroupRoutes";
import { exportAddresses } from "../../import-export/export/exportAddresses";
import { archiveNote, groupMembers } from "./groupMembers";
import { contactsByName } from "./nameOrder";

let host: ExportHost;
beforeAll(() => {
  host = installExportHost();
});
afterAll(async () => {
  await flushSave();
  host.undo();
});
afterEach(() => {
  cleanup();
  resetDataStore();
  vi.restoreAllMocks();
});

const zoe = contact("zoe", { firstName: "Zoe", lastName: "Berg", email: "zoe@example.de" });
const ann = contact("ann", { firstName: "Ann", lastName: "Bergen", company: "Bäckerei" });
const ida = contact("ida", { firstName: "Ida", lastName: "" });
const olga = contact("olga", { firstName: "Olga", lastName: "Alt", archived: true });
const max = contact("max", { firstName: "Max", lastName: "Abel" });
const rest = contact("rest", { firstName: "Rut", lastName: "Ruhe", archived: true });

function addressBook(): Database {
  return database({
    contacts: [zoe, ann, ida, olga, max, rest],
    groups: [
      group("chor", "Chor", ["zoe", "olga", "ann", "ida"], { color: "teal" }),
      group("team", "Team", ["max"], { description: "Die Leute vom Werk" }),
      group("ruhe", "Ärzte & Co.", ["olga", "rest"]),
    ],
    events: [event("fest", [{ groupId: "chor" }, { contactId: "max" }], { name: "Sommerfest" })],
  });
}

const open = (id: string) => renderGroupRoutes(addressBook(), `/groups/${id}`);
const memberRows = () =>
  Array.from(document.querySelectorAll('[data-tour="group-members"] li')).map(
    (row) => row.querySelector("a .min-w-0")?.textContent,
  );
const button = (name: string | RegExp) => screen.getByRole("button", { name });
const groupById = (id: string) => dataState().db.groups.find((g) => g.id === id);

describe("GroupDetailPage", () => {
  it("lists the active members by last name joined to first name, with the archive note", () => {
    open("chor");
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Chor");
    expect(screen.getByText("3 Kontakte")).toBeTruthy();
    expect(memberRows()).toEqual(["Ann BergenBäckerei", "Zoe Bergzoe@example.de", "Ida "]);
    expect(screen.getByText("1 im Archiv, kommt beim Zurückholen wieder")).toBeTruthy();
    expect(screen.getByText("teal").className).toContain("bg-teal-100");
    expect(screen.getByRole("link", { name: /Ann Bergen/ }).getAttribute("href")).toBe("/contacts/ann");
    expect(screen.getByRole("link", { name: "Alle Gruppen" }).getAttribute("href")).toBe("/groups");
    expect(screen.getByRole("button", { name: "Als CSV speichern" })).toBeTruthy();
  });

  it("shows the description as subtitle and no archive note when none rests", () => {
    open("team");
    expect(screen.getByText("Die Leute vom Werk")).toBeTruthy();
    expect(screen.queryByText(/im Archiv/)).toBeNull();
  });

  it("shows a group resting wholly in the archive without export, and counts it 0 on the list", async () => {
    const { user } = open("ruhe");
    expect(screen.getByText("Alle im Archiv")).toBeTruthy();
    expect(screen.getByText("Sie stehen wieder hier, sobald du sie zurückholst.")).toBeTruthy();
    expect(screen.getByText("2 im Archiv, kommen beim Zurückholen wieder")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Als CSV speichern" })).toBeNull();
    expect(document.querySelector('[data-tour="group-members"]')).toBeNull();
    await user.click(screen.getByRole("link", { name: "Alle Gruppen" }));
    expect(screen.getByRole("link", { name: /Ärzte/ }).textContent).toContain("0 Kontakte");
  });

  it("names the export after the group's slug", async () => {
    host.dialogAnswers.push(null);
    const db = addressBook();
    const { user } = renderGroupRoutes(
      { ...db, groups: db.groups.map((g) => (g.id === "ruhe" ? { ...g, contactIds: ["zoe"] } : g)) },
      "/groups/ruhe",
    );
    await user.click(button("Als CSV speichern"));
    await waitFor(() => expect(host.dialogs).toHaveLength(1));
    const { defaultPath } = host.dialogs[0].options as { defaultPath: string };
    expect(defaultPath).toMatch(/^gruppe-aerzte-co-\d{4}-\d{2}-\d{2}\.csv$/);
  });

  it("invites to add members when there are none", async () => {
    const db = addressBook();
    const { user } = renderGroupRoutes({ ...db, groups: [group("leer", "Leer")] }, "/groups/leer");
    expect(screen.getByText("Noch keine Mitglieder")).toBeTruthy();
    expect(screen.getByText("Füge Kontakte zu dieser Gruppe hinzu.")).toBeTruthy();
    await user.click(button("Mitglieder auswählen"));
    expect(screen.getByRole("dialog", { name: "Mitglieder hinzufügen" })).toBeTruthy();
  });

  it("adds picked members, never offering archived contacts or members", async () => {
    const { user } = open("chor");
    await user.click(button("Mitglieder hinzufügen"));
    const dialog = within(screen.getByRole("dialog", { name: "Mitglieder hinzufügen" }));
    expect(document.activeElement).toBe(dialog.getByPlaceholderText("Kontakte suchen…"));
    expect(dialog.getAllByRole("checkbox").map((box) => box.closest("label")?.querySelector(".min-w-0")?.textContent)).toEqual([
      "Max Abel",
    ]);
    await user.click(dialog.getByRole("checkbox", { name: /Max/ }));
    await user.click(dialog.getByRole("button", { name: "Hinzufügen" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(groupById("chor")?.contactIds).toEqual(["zoe", "olga", "ann", "ida", "max"]);
    expect(memberRows()[0]).toBe("Max Abel");
  });

  it("removes one member at once, without a question", async () => {
    const { user } = open("chor");
    await user.click(button("Zoe Berg aus Gruppe entfernen"));
    expect(groupById("chor")?.contactIds).toEqual(["olga", "ann", "ida"]);
    expect(memberRows()).toEqual(["Ann BergenBäckerei", "Ida "]);
    expect(dataState().db.contacts).toHaveLength(6);
  });

  it("removes the selected members in selection order, and clears a selection", async () => {
    const bulkRemove = vi.spyOn(useDataStore.getState(), "bulkRemoveFromGroups");
    const { user } = open("chor");
    await user.click(screen.getByRole("checkbox", { name: /^Ida\s+auswählen$/ }));
    await user.click(screen.getByRole("checkbox", { name: "Ann Bergen auswählen" }));
    expect(screen.getByText("2 ausgewählt")).toBeTruthy();
    expect(screen.getByRole("checkbox", { name: /^Ida\s+auswählen$/ }).closest("li")?.className).toContain("bg-brand-tint");
    await user.click(button("Auswahl aufheben"));
    expect(screen.queryByText(/^\d+ ausgewählt$/)).toBeNull();

    await user.click(screen.getByRole("checkbox", { name: "Zoe Berg auswählen" }));
    await user.click(screen.getByRole("checkbox", { name: /^Ida\s+auswählen$/ }));
    await user.click(within(document.querySelector('[data-tour="group-members"]') as HTMLElement).getByRole("button", { name: /^Aus Gruppe entfernen/ }));
    expect(bulkRemove).toHaveBeenCalledWith(["zoe", "ida"], ["chor"]);
    expect(groupById("chor")?.contactIds).toEqual(["olga", "ann"]);
    expect(memberRows()).toEqual(["Ann BergenBäckerei"]);
    expect(screen.queryByText(/^\d+ ausgewählt$/)).toBeNull();
  });

  it("edits a group and, after the merge warning, shows the united members", async () => {
    const { user, probe } = open("team");
    await user.click(button("Bearbeiten"));
    const dialog = within(screen.getByRole("dialog", { name: "Gruppe bearbeiten" }));
    const name = dialog.getByLabelText("Name");
    await user.clear(name);
    await user.type(name, " chor ");
    expect(dialog.getByRole("note").textContent).toContain("„Chor“ gibt es schon. Beim Speichern werden die beiden Gruppen zusammengelegt — 3 Kontakte kommen dazu");
    await user.click(dialog.getByRole("button", { name: "Speichern" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(probe.path()).toBe("/groups/team");
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("chor");
    expect(memberRows()).toEqual(["Max Abel", "Ann BergenBäckerei", "Zoe Bergzoe@example.de", "Ida "]);
    expect(dataState().db.groups.map((g) => g.id)).toEqual(["team", "ruhe"]);

    await user.click(await screen.findByRole("button", { name: "Rückgängig" }));
    expect(dataState().db.groups.map((g) => g.id)).toEqual(["chor", "team", "ruhe"]);
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Team");
  });

  it("deletes after the question, returns to the list, and can be undone", async () => {
    const { user, probe } = open("chor");
    await user.click(button("Löschen"));
    const dialog = within(screen.getByRole("alertdialog", { name: "Gruppe wirklich löschen?" }));
    expect(dialog.getByText("Die Gruppe wird entfernt, die Kontakte darin bleiben.")).toBeTruthy();
    await user.click(dialog.getByRole("button", { name: "Abbrechen" }));
    expect(groupById("chor")).toBeTruthy();

    await user.click(button("Löschen"));
    await user.click(within(screen.getByRole("alertdialog")).getByRole("button", { name: "Löschen" }));
    expect(probe.path()).toBe("/groups");
    expect(groupById("chor")).toBeUndefined();
    expect(dataState().db.contacts).toHaveLength(6);
    expect(dataState().db.events[0].attendees).toEqual([{ contactId: "max" }]);

    await user.click(await screen.findByRole("button", { name: "Rückgängig" }));
    expect(groupById("chor")?.contactIds).toEqual(["zoe", "olga", "ann", "ida"]);
    expect(screen.getByRole("link", { name: /Chor/ })).toBeTruthy();
  });

  it("knows no unknown group", () => {
    for (const id of ["nope", ""]) {
      const path = id === "" ? "/groups/" : `/groups/${id}`;
      renderGroupRoutes(addressBook(), path);
      if (id === "") {
        // "/groups/" is the list itself.
        expect(screen.getByText("3 Gruppen")).toBeTruthy();
      } else {
        expect(screen.getByText("Gruppe nicht gefunden.")).toBeTruthy();
        expect(screen.getByRole("link", { name: "Zurück" }).getAttribute("href")).toBe("/groups");
        expect(screen.queryAllByRole("button", { name: /Bearbeiten|Löschen|Mitglieder/ })).toEqual([]);
      }
      cleanup();
    }
  });

  it("keeps a member list of thousands to a window of rows", () => {
    const many = Array.from({ length: 3000 }, (_, i) => contact(`c${i}`, { firstName: "P", lastName: String(i).padStart(4, "0") }));
    renderGroupRoutes(database({ contacts: many, groups: [group("big", "Groß", many.map((c) => c.id))] }), "/groups/big");
    expect(screen.getByText("3000 Kontakte")).toBeTruthy();
    expect(memberRows().length).toBeLessThan(100);
    expect(memberRows()[0]).toBe("P 0000");
  });

  it("opens a large group of a long book at once and lists it once its order is made", async () => {
    // Not the order of the list: the page must wait for the order by name.
    const many = Array.from({ length: 6000 }, (_, i) => contact(`c${i}`, { firstName: "P", lastName: String(5999 - i).padStart(4, "0") }));
    renderGroupRoutes(database({ contacts: many, groups: [group("big", "Groß", many.map((c) => c.id))] }), "/groups/big");
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Groß");
    expect(screen.getByText("Mitglieder werden geladen …").getAttribute("aria-busy")).toBe("true");
    await waitFor(() => expect(memberRows()[0]).toBe("P 0000"));
    expect(screen.getByText("6000 Kontakte")).toBeTruthy();
    expect(screen.queryByText("Mitglieder werden geladen …")).toBeNull();
  });

  it("over a long book works out the members and the export bar's addresses after the first frame, to the one-go result, and keeps them on show across a change", async () => {
    const many = Array.from({ length: 6000 }, (_, i) =>
      contact(`c${i}`, { firstName: "P", lastName: String(i).padStart(4, "0"), archived: i % 10 === 0, email: i % 2 === 0 ? ` p${i % 3000}@x.de ` : undefined }),
    );
    const big = group("big", "Groß", many.map((c) => c.id));
    renderGroupRoutes(database({ contacts: many, groups: [big] }), "/groups/big");
    const { members, restingCount } = groupMembers(big, many, contactsByName(many));
    const { addresses, withoutAddress } = exportAddresses(members);
    await waitFor(() => expect(button(`${addresses.length} E-Mails kopieren`).hasAttribute("disabled")).toBe(false), { timeout: 20_000 });
    expect(screen.getByText(`${members.length} Kontakte`)).toBeTruthy();
    expect(screen.getByText(`${withoutAddress} ohne E-Mail-Adresse`)).toBeTruthy();
    expect(screen.getByText(archiveNote(restingCount)!)).toBeTruthy();

    useDataStore.getState().removeContactFromGroup("big", members[0].id);
    // The members last worked out stay while the new ones are.
    expect(screen.queryByText("Mitglieder werden geladen …")).toBeNull();
    await waitFor(() => expect(screen.getByText(`${members.length - 1} Kontakte`)).toBeTruthy(), { timeout: 20_000 });
    expect(memberRows()[0]).toBe(`P ${members[1].lastName}${members[1].email ?? ""}`);
  });
});

