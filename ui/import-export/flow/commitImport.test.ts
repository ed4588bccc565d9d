import { afterEach, describe, expect, it, vi } from "vitest";
import { historyWriteChain, useHistoryStore } from "../../history";
import type { ImportWorker, PlanOutcome } from "../background";
import type { Database } from "../../model";
import { contact, database } from "../../model/testing/records";
import { memoryFsForFile, resetDataStore } from "../../shell/testing/harness";
import { useDataStore } from "../../store";
import { commitImportResults } from "./commitImport";

memoryFsForFile();
const initialHistory = useHistoryStore.getState();

afterEach(async () => {
  resetDataStore();
  await historyWriteChain;
  useHistoryStore.setState(initialHistory, true);
});

const dora = { contact: { id: "dora", firstName: "Dora", lastName: "Neu", archived: false, createdAt: "t", updatedAt: "t" }, groups: [] };
const planned: PlanOutcome = {
  prepared: { contacts: [dora], enrich: [], now: "t" },
  pending: [],
  report: { title: "Import abgeschlossen", lines: ["1 Kontakt neu angelegt.", "1 Kontakt gelesen (1 Zeile)."], problems: [] },
};

describe("commitImportResults", () => {
  it("plans again when the data changed while the worker planned, and commits the plan of the data as they are", async () => {
    useDataStore.setState({ db: database(), loaded: true });
    useHistoryStore.setState({ ready: true });
    const plannedAgainst: Database[] = [];
    const plan = vi.fn(async (db: Database) => {
      plannedAgainst.push(db);
      // The user adds a contact on another card while the first plan runs.
      if (plannedAgainst.length === 1) useDataStore.getState().createContact({ firstName: "Eva", lastName: "", archived: false });
      return planned;
    });

    const outcome = await commitImportResults({ plan } as unknown as ImportWorker, new Set(["0:0"]));
    expect(plannedAgainst.map((db) => db.contacts.length)).toEqual([0, 1]);
    expect(plan).toHaveBeenLastCalledWith(plannedAgainst[1], new Set(["0:0"]), expect.any(String));
    expect(useDataStore.getState().db.contacts.map((c) => c.firstName)).toEqual(["Eva", "Dora"]);
    expect(outcome).toEqual({ report: planned.report, pending: [] });
  });

  it("commits the plan of files the worker let go, with the fill-ins worked out from the data as they are", async () => {
    const ben = contact("ben", { firstName: "Ben", lastName: "Kurz" });
    useDataStore.setState({ db: database({ contacts: [ben] }), loaded: true });
    useHistoryStore.setState({ ready: true });
    // Worked out by the worker from Ben as he was.
    const released: PlanOutcome = {
      ...planned,
      prepared: {
        ...planned.prepared!,
        enrich: [{ targetId: "ben", source: { contact: { firstName: "Ben", lastName: "Kurz", city: "Kiel", archived: false }, groups: [] } }],
        filled: [["ben", { ...ben, city: "Kiel", updatedAt: "t" }]],
      },
      filesReleased: true,
    };
    const plan = vi.fn(async () => {
      // The user gives Ben a phone number while the plan runs.
      useDataStore.getState().updateContact("ben", { firstName: "Ben", lastName: "Kurz", phone: "0431 1", archived: false });
      return released;
    });

    const outcome = await commitImportResults({ plan } as unknown as ImportWorker, new Set(["0:0"]));
    expect(plan).toHaveBeenCalledTimes(1);
    expect(useDataStore.getState().db.contacts.map(({ firstName, city, phone }) => ({ firstName, city, phone }))).toEqual([
      { firstName: "Ben", city: "Kiel", phone: "0431 1" },
      { firstName: "Dora", city: undefined, phone: undefined },
    ]);
    expect(outcome).toEqual({ report: planned.report, pending: [] });
  });

  it("commits nothing for files that gave no drafts", async () => {
    useDataStore.setState({ db: database({ contacts: [contact("a")] }), loaded: true });
    const before = useDataStore.getState();
    const empty = { ...planned, prepared: null };
    await commitImportResults({ plan: async () => empty } as unknown as ImportWorker, new Set());
    expect(useDataStore.getState()).toBe(before);
  });
});
