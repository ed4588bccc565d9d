// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { cleanup, screen, within } from "@testing-library/react";
import { contact, database, group } from "../../model/testing/records";
import { memoryFsForFile, resetDataStore } from "../../shell/testing/harness";
import { dataState, renderGroupRoutes } from "./testing/renderGroupRoutes";

memoryFsForFile();
afterEach(() => {
  cleanup();
  resetDataStore();
});

const contacts = [contact("a"), contact("b"), contact("old", { archived: true })];

describe("GroupsPage", () => {
  it("shows the groups as cards in stored order, counting active members", () => {
    renderGroupRoutes(
      database({
        contacts,
        groups: [
          group("g2", "verein", ["a", "b", "old"], { color: "teal", description: "Sport am Sonntag" }),
          group("g1", "Archivierte", ["old"]),
          group("g3", "Allein", ["a"]),
        ],
      }),
      "/groups",
    );
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Gruppen");
    expect(screen.getByText("3 Gruppen")).toBeTruthy();
    const cards = screen.getAllByRole("link").filter((link) => link.getAttribute("href")?.startsWith("/groups/"));
    expect(cards.map((card) => [card.getAttribute("href"), card.textContent])).toEqual([
      ["/groups/g2", "V2 KontaktevereinSport am Sonntag"],
      ["/groups/g1", "A0 KontakteArchivierte"],
      ["/groups/g3", "A1 KontaktAllein"],
    ]);
    expect(within(cards[0]).getByText("V").className).toContain("bg-teal-100");
  });

  it("offers the first group when there is none, and creates it", async () => {
    const { user } = renderGroupRoutes(database({ contacts }), "/groups");
    expect(screen.getByText("0 Gruppen")).toBeTruthy();
    expect(screen.getByText("Noch keine Gruppen")).toBeTruthy();
    expect(screen.getByText("Organisiere Kontakte in Gruppen — z. B. Familie, Team, Kunden.")).toBeTruthy();
    await user.click(screen.getByRole("button", { name: "Erste Gruppe anlegen" }));
    const dialog = screen.getByRole("dialog", { name: "Neue Gruppe" });
    expect(document.activeElement).toBe(within(dialog).getByLabelText("Name"));
    await user.type(within(dialog).getByLabelText("Name"), " Familie {Enter}");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(dataState().db.groups.map((g) => [g.name, g.color, g.contactIds])).toEqual([["Familie", "indigo", []]]);
    expect(screen.getByText("1 Gruppe")).toBeTruthy();
    expect(screen.getByRole("link", { name: /Familie/ }).getAttribute("href")).toBe(`/groups/${dataState().db.groups[0].id}`);
  });

  it("opens the dialog from the header button and by ⌘N, and cancels without a change", async () => {
    const { user } = renderGroupRoutes(database({ contacts, groups: [group("g1", "Chor")] }), "/groups");
    const button = screen.getByRole("button", { name: /^Neue Gruppe/ });
    expect(button.getAttribute("title")).toBe("Neue Gruppe (Strg N)");
    await user.click(button);
    await user.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Abbrechen" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    await user.keyboard("{Control>}n{/Control}");
    expect(screen.getByRole("dialog", { name: "Neue Gruppe" })).toBeTruthy();
    expect(dataState().db.groups).toHaveLength(1);
  });
});
