// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import type { Database } from "../../model";
import { contact, database, event, group } from "../../model/testing/records";
import { useDataStore } from "../../store";
import { useUiStore } from "../../shell";
import { memoryFsForFile, resetDataStore } from "../../shell/testing/harness";
import { renderEventPages } from "./testing/renderEventPages";

memoryFsForFile();
afterEach(() => {
  cleanup();
  resetDataStore();
  vi.useRealTimers();
});

// Only the clock is faked; timers stay real for the user events and saves.
function at(localTime: string) {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(localTime));
}

function addressBook(): Database {
  return database({
    contacts: [
      contact("anna", { firstName: "Anna", lastName: "Berg" }),
      contact("ben", { firstName: "Ben", lastName: "Kurz", archived: true }),
      contact("cem", { firstName: "Cem", lastName: "Adler" }),
      contact("dora", { firstName: "Dora", lastName: "Adler", archived: true }),
    ],
    groups: [group("g1", "Verein", ["anna", "cem", "dora"])],
    events: [
      event("old", [{ groupId: "g1" }], { name: "Neujahr", eventDate: "2025-01-01T11:00:00.000Z" }),
      event("later", [], { name: "Herbstfest", eventDate: "2025-10-26T11:00:00.000Z", location: "Stadtpark", description: "Mit Laternen" }),
      event("today", [{ contactId: "ben" }, { contactId: "anna" }, { contactId: "gone" }, { groupId: "g1" }, { groupId: "gone" }], {
        name: "Sommerfest",
        eventDate: "2025-07-05T10:00:00.000Z",
      }),
      event("recent", [{ contactId: "cem" }], { name: "Grillen", eventDate: "2025-06-20T10:00:00.000Z" }),
    ],
  });
}

function cards() {
  return screen.getAllByRole("link", { name: /Teilnehmer/ }).map((card) => ({
    name: card.querySelector("h2")?.textContent,
    href: card.getAttribute("href"),
    past: within(card).queryByText("vergangen") !== null,
    count: within(card).getByText(/Teilnehmer$/).textContent,
  }));
}

describe("EventsPage", () => {
  it("shows upcoming events soonest first, then past ones most recent first, with their participants", () => {
    at("2025-07-05T11:59:00+02:00");
    renderEventPages(addressBook(), "/events");
    expect(screen.getByRole("heading", { level: 1 }).nextElementSibling?.textContent).toBe("4 Events");
    // Sommerfest: Anna (direct and through Verein) and Cem count once each,
    // Ben although archived because he was invited directly, Dora not, nor
    // the invitation of a contact that is gone.
    expect(cards()).toEqual([
      { name: "Sommerfest", href: "/events/today", past: false, count: "3 Teilnehmer" },
      { name: "Herbstfest", href: "/events/later", past: false, count: "0 Teilnehmer" },
      { name: "Grillen", href: "/events/recent", past: true, count: "1 Teilnehmer" },
      { name: "Neujahr", href: "/events/old", past: true, count: "2 Teilnehmer" },
    ]);
    const herbst = screen.getByRole("link", { name: /Herbstfest/ });
    expect(within(herbst).getByText("26. Oktober 2025")).toBeTruthy();
    expect(within(herbst).getByText("Stadtpark")).toBeTruthy();
    expect(within(herbst).getByText("Mit Laternen")).toBeTruthy();
    expect(screen.getByRole("link", { name: /Grillen/ }).className).toContain("opacity-70");
  });

  it("counts an event of today as past once 12:00 has gone by", () => {
    at("2025-07-05T12:00:01+02:00");
    renderEventPages(addressBook(), "/events");
    expect(cards().map((card) => [card.name, card.past])).toEqual([
      ["Herbstfest", false],
      ["Sommerfest", true],
      ["Grillen", true],
      ["Neujahr", true],
    ]);
  });

  it("follows changes of the archive in the counts", () => {
    at("2025-07-01T09:00:00+02:00");
    renderEventPages(addressBook(), "/events");
    act(() => useDataStore.getState().toggleArchiveContact("cem"));
    expect(cards().find((card) => card.name === "Sommerfest")?.count).toBe("2 Teilnehmer");
    // Cem was invited to the Grillen directly, so he still counts there.
    expect(cards().find((card) => card.name === "Grillen")?.count).toBe("1 Teilnehmer");
  });

  it("creates the first event, checking name and date, at local noon of the day chosen", async () => {
    at("2025-07-05T08:30:00+02:00");
    const { user } = renderEventPages(database(), "/events");
    expect(screen.getByRole("heading", { level: 1 }).nextElementSibling?.textContent).toBe("0 Events");
    expect(screen.getByText("Erstelle Events und lade Kontakte oder ganze Gruppen ein.")).toBeTruthy();
    await user.click(screen.getByRole("button", { name: "Erstes Event anlegen" }));

    const dialog = within(screen.getByRole("dialog", { name: "Neues Event" }));
    const name = dialog.getByLabelText("Name") as HTMLInputElement;
    const date = dialog.getByLabelText("Datum") as HTMLInputElement;
    expect(document.activeElement).toBe(name);
    expect(date.value).toBe("2025-07-05");

    fireEvent.change(date, { target: { value: "" } });
    await user.type(name, "   ");
    await user.click(dialog.getByRole("button", { name: "Event anlegen" }));
    expect(dialog.getByText("Name ist erforderlich.")).toBeTruthy();
    expect(dialog.getByText("Datum ist erforderlich.")).toBeTruthy();

    await user.type(name, " Sommerfest {Enter}");
    expect(dialog.queryByText("Name ist erforderlich.")).toBeNull();
    expect(dialog.getByText("Datum ist erforderlich.")).toBeTruthy();
    expect(useDataStore.getState().db.events).toEqual([]);

    fireEvent.change(date, { target: { value: "2025-10-26" } });
    await user.type(dialog.getByLabelText("Ort"), "  Park ");
    await user.click(dialog.getByRole("button", { name: "Event anlegen" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    const [created] = useDataStore.getState().db.events;
    // The clocks went back that morning: noon is at 11:00Z, not 10:00Z.
    expect(created).toMatchObject({ name: "Sommerfest", eventDate: "2025-10-26T11:00:00.000Z", location: "Park", attendees: [] });
    expect(created).not.toHaveProperty("description");
    expect(cards()).toEqual([{ name: "Sommerfest", href: `/events/${created.id}`, past: false, count: "0 Teilnehmer" }]);
  });

  it("offers the new event on the header button and on ⌘N; cancelling stores nothing", async () => {
    at("2025-07-05T08:30:00+02:00");
    const { user } = renderEventPages(addressBook(), "/events");
    const headerButton = screen.getByRole("button", { name: /Neues Event/ });
    expect(headerButton.title).toBe("Neues Event (Strg N)");
    expect(useUiStore.getState().primary?.label).toBe("Neues Event anlegen");

    await user.keyboard("{Control>}n{/Control}");
    const dialog = within(screen.getByRole("dialog", { name: "Neues Event" }));
    // Today, summer time: noon is 10:00Z.
    await user.type(dialog.getByLabelText("Name"), "Treffen");
    await user.click(dialog.getByRole("button", { name: "Event anlegen" }));
    expect(useDataStore.getState().db.events.at(-1)?.eventDate).toBe("2025-07-05T10:00:00.000Z");

    await user.click(headerButton);
    await user.click(screen.getByRole("button", { name: "Abbrechen" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(useDataStore.getState().db.events).toHaveLength(5);
  });
});
