import { afterAll, beforeAll, describe, it, vi } from "vitest";
import { MemoryFs } from "../ui/bridge/testing/memoryFs";
import { historyWriteChain, useHistoryStore } from "../ui/history";
import { importResults, parseCsvText, type ImportFile } from "../ui/import-export/import";
import { planImport } from "../ui/import-export/planner";
import { prepareImport, type Database, type PreparedImport } from "../ui/model";
import { useDataStore, type DataState } from "../ui/store";
import { generateDatabase } from "./lib/generateDatabase";
import { importListCsv } from "./lib/importList";
import { median } from "./lib/timing";

// Store actions at 50,000 contacts, from the call to the new state: one
// contact's change against a budget of 5 ms, and a bulk action over 10,000
// selected contacts and the commit of an import, which are worked out in
// slices once they are large, with their longest step. The history's append is left aside (its
// `record` does nothing here) and measured apart. Beside each time stands its
// ratio to one copy of the contact list in the same round, so a slower
// machine moves both sides alike. The save timer never fires: timers are
// faked.

const rounds = 31;

interface Figure {
  name: string;
  budgetMs: number;
  run: (store: DataState, round: number) => unknown;
}

// Parsed from its text, as a load gives it: the generator's ids are built
// one character at a time, and comparing such strings is far slower than comparing
// the flat ones that JSON.parse makes.
const db: Database = JSON.parse(JSON.stringify(generateDatabase({ contacts: 50_000, groups: 1_000, events: 500, seed: 11 })));
const one = db.contacts[25_000];
const selected = db.contacts.filter((_, i) => i % 5 === 2).map((c) => c.id);
const someGroups = db.groups.slice(0, 20).map((g) => g.id);
const groupNamesOfOne = db.groups.filter((g) => g.contactIds.includes(one.id)).map((g) => g.name);
const form = { firstName: one.firstName, lastName: one.lastName, email: one.email, city: "Kiel", archived: false };

const single: Figure[] = [
  { name: "updateContact with its group names", budgetMs: 5, run: (s, r) => s.updateContact(one.id, { ...form, city: `Kiel ${r}` }, [...groupNamesOfOne, "Neu"]) },
  { name: "updateContact without group names", budgetMs: 5, run: (s, r) => s.updateContact(one.id, { ...form, city: `Ulm ${r}` }) },
  { name: "toggleArchiveContact", budgetMs: 5, run: (s) => s.toggleArchiveContact(one.id) },
  { name: "deleteContact (undoable)", budgetMs: 5, run: (s) => s.deleteContact(one.id) },
  { name: "createContact with two groups", budgetMs: 5, run: (s) => s.createContact(form, ["Familie", "Neu"]) },
  { name: "addContactsToGroup", budgetMs: 5, run: (s) => s.addContactsToGroup(db.groups[0].id, [one.id]) },
];

const bulk: Figure[] = [
  { name: "bulkArchiveContacts", budgetMs: 100, run: (s, r) => s.bulkArchiveContacts(selected, r % 2 === 0) },
  { name: "bulkAddToGroups, two groups", budgetMs: 100, run: (s) => s.bulkAddToGroups(selected, { groupIds: [db.groups[1].id], newNames: ["Neu"] }) },
  { name: "bulkRemoveFromGroups, 20 groups", budgetMs: 100, run: (s) => s.bulkRemoveFromGroups(selected, someGroups) },
  { name: "bulkDeleteContacts (undoable)", budgetMs: 100, run: (s) => s.bulkDeleteContacts(selected) },
];

// The commit of an import's plan: lists of 1,000, 10,000 and 50,000 rows, one
// in ten a stored person, whose newcomers become new contacts. The import's
// worker makes the new contacts ready; the page commits a few of them in one
// turn, its history entry included, and many in slices.
const listFile: ImportFile = { name: "liste.csv", type: "text/csv", size: 0, arrayBuffer: async () => new ArrayBuffer(0) };
// A workbook's sheet names a group for each of its rows: the sheet's name.
function listImport(rows: number, groupName?: string): Figure {
  const now = "2026-01-01T00:00:00.000Z";
  const read = importResults([{ kind: "csv", file: listFile, ...parseCsvText(importListCsv(db.contacts, rows)) }], new Set());
  const drafts = groupName === undefined ? read.contacts : read.contacts.map((draft) => ({ ...draft, groups: [groupName] }));
  const plan = planImport(db.contacts, drafts, db.distinctPersons, now, { groups: db.groups });
  // As the worker hands them over, the fill-ins worked out: parsed from
  // their text.
  const prepared: PreparedImport = JSON.parse(JSON.stringify(prepareImport({ add: plan.ready, enrich: plan.enrich }, now, db.contacts)));
  const what = groupName === undefined ? "a list" : "a sheet";
  return {
    name: `commitPreparedImport of ${what} of ${rows} rows (${plan.ready.length} new${groupName === undefined ? "" : ", all in its group"})`,
    budgetMs: 100,
    run: (s) => s.commitPreparedImport(prepared),
  };
}
const imports: Figure[] = [listImport(1_000), listImport(10_000), listImport(50_000), listImport(50_000, "Verein 2024")];
// A list that brings 45,000 stored persons a field each: their fill-ins
// are worked out ahead too.
{
  const enrich = db.contacts.slice(0, 45_000).map((contact) => ({
    targetId: contact.id,
    source: { contact: { firstName: contact.firstName, lastName: contact.lastName, archived: false, notes: "Neu im Verein" }, groups: [] },
  }));
  const prepared: PreparedImport = JSON.parse(JSON.stringify(prepareImport({ add: [], enrich }, "2026-01-01T00:00:00.000Z", db.contacts)));
  imports.push({ name: "commitPreparedImport of 45000 fill-ins", budgetMs: 100, run: (s) => s.commitPreparedImport(prepared) });
}

/** Rounds of a bulk action, which is worked out in slices: each runs to the
 * store's taking of the change. */
const slicedRounds = 7;

/** A bulk action from the call until the store has taken it, its slices run
 * one timer at a time; beside it the longest of its steps on the page. */
async function measureSliced(figures: Figure[]): Promise<string[]> {
  const lines: string[] = [];
  for (const figure of figures) {
    const totals: number[] = [];
    const steps: number[] = [];
    for (let round = -1; round < slicedRounds; round++) {
      useDataStore.setState({ db, undo: null });
      const start = performance.now();
      figure.run(useDataStore.getState(), round);
      let longest = performance.now() - start;
      while (useDataStore.getState().db === db) {
        if (performance.now() - start > 60_000) throw new Error(`${figure.name} changed nothing`);
        const stepStart = performance.now();
        await vi.advanceTimersToNextTimerAsync();
        longest = Math.max(longest, performance.now() - stepStart);
      }
      if (round < 0) continue; // warm-up
      totals.push(performance.now() - start);
      steps.push(longest);
    }
    lines.push(
      `${figure.name}: ${median(totals).toFixed(1)} ms until taken, in slices; its longest step ${median(steps).toFixed(1)} ms ` +
        `(worst ${Math.max(...steps).toFixed(1)}; goal < 50 ms)`,
    );
  }
  return lines;
}

function measure(figures: Figure[]): string[] {
  const lines: string[] = [];
  for (const figure of figures) {
    const times: number[] = [];
    const ratios: number[] = [];
    for (let round = -3; round < rounds; round++) {
      useDataStore.setState({ db, undo: null });
      const copyStart = performance.now();
      const copy = db.contacts.slice();
      const copyMs = performance.now() - copyStart;
      if (copy.length !== db.contacts.length) throw new Error("copy");
      const start = performance.now();
      figure.run(useDataStore.getState(), round);
      const ms = performance.now() - start;
      if (useDataStore.getState().db === db) throw new Error(`${figure.name} changed nothing`);
      if (round < 0) continue; // warm-up
      times.push(ms);
      ratios.push(ms / Math.max(copyMs, 1e-3));
    }
    const ms = median(times);
    lines.push(
      `${figure.name}: ${ms.toFixed(2)} ms (fastest ${Math.min(...times).toFixed(2)}), ` +
        `${(ms / figure.budgetMs).toFixed(2)} of its ${figure.budgetMs} ms budget, ${median(ratios).toFixed(1)} × one copy of the contact list`,
    );
  }
  return lines;
}

describe("store actions at 50,000 contacts", () => {
  const mem = new MemoryFs();
  let uninstall: () => void;
  const record = useHistoryStore.getState().record;

  beforeAll(() => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    uninstall = mem.install();
    useDataStore.setState({ db, loaded: true });
  });
  afterAll(async () => {
    useHistoryStore.setState({ record });
    // The history's writes go in slices too, and wait for their timers.
    await vi.runAllTimersAsync();
    await historyWriteChain;
    vi.clearAllTimers();
    vi.useRealTimers();
    uninstall();
  });

  it("one contact's change and a bulk change over 10,000 contacts, history aside", async () => {
    useHistoryStore.setState({ record: () => {} });
    const lines = [
      `${db.contacts.length} contacts, ${db.groups.length} groups, ${db.events.length} events; ${selected.length} selected; medians of ${rounds} rounds`,
      ...measure(single),
      ...(await measureSliced(bulk)),
      ...(await measureSliced(imports)),
    ];
    console.log(lines.join("\n"));
  });

  it("the history's share: the same with the entry recorded", async () => {
    useHistoryStore.setState({ record, entries: [], ready: true, bytes: 0 });
    const lines = [
      "with the history's record (its file work queued, not awaited):",
      ...measure(single.slice(0, 4)),
      ...(await measureSliced(bulk.slice(0, 1))),
      ...(await measureSliced(imports)),
    ];
    console.log(lines.join("\n"));
  });
});
