import { afterEach, describe, expect, it, vi } from "vitest";
import { historyWriteChain, useHistoryStore } from "../../history";
import type { ImportWorker, PlanOutcome } from "../../import-export/background";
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

const dora = { contact: { firstName: "Dora", lastName: "Neu", archived: false }, groups: [] };
const planned: PlanOutcome = {
  plan: { ready: [dora], enrich: [], pending: [], collapsedCopies: 0, unchanged: 0 },
  lines: ["1 Kontakt gelesen (1 Zeile)."],
  problems: [],
  fileCount: 1,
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
    expect(outcome.report).toEqual({
      title: "Import abgeschlossen",
      lines: ["1 Kontakt neu angelegt.", "1 Kontakt gelesen (1 Zeile)."],
      problems: [],
    });
  });

  it("reports files that gave no drafts without committing anything", async () => {
    useDataStore.setState({ db: database({ contacts: [contact("a")] }), loaded: true });
    const before = useDataStore.getState();
    const empty = { ...planned, plan: null, lines: ["Keine Datenzeilen enthalten."] };
    const outcome = await commitImportResults({ plan: async () => empty } as unknown as ImportWorker, new Set());
    expect(useDataStore.getState()).toBe(before);
    expect(outcome).toEqual({
      report: { title: "Keine Kontakte erkannt", lines: ["Keine Datenzeilen enthalten."], problems: [] },
      pending: [],
    });
  });
});
