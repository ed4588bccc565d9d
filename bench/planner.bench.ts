import { describe, expect, it } from "vitest";
import { importResults, parseCsvText, type ImportFile } from "../ui/import-export/import";
import { planImport, StoredContactsIndex } from "../ui/import-export/planner";
import { contactDetailFields } from "../ui/model/contactFields";
import type { Contact, Database } from "../ui/model/types";
import type { ContactFields, ImportDraft } from "../ui/model";
import { generateDatabase } from "./lib/generateDatabase";
import { importListCsv } from "./lib/importList";
import { alternating, fixed, medianMs } from "./lib/timing";

// The import planner over a full address book, measured against JSON.parse of
// the same database text in the same run, and at half and full size (linear
// growth doubles the time).

const now = "2025-06-01T08:00:00.000Z";

const turns = 4;

function fieldsOf(contact: Contact): ContactFields {
  const fields: ContactFields = { firstName: contact.firstName, lastName: contact.lastName, archived: false };
  for (const field of [...contactDetailFields, "notes"] as const) {
    const value = contact[field];
    if (value !== undefined) fields[field] = value;
  }
  return fields;
}

/** Drafts as a list file brings them: a fifth copies stored contacts (half
 * of those with one more field, a quarter with a different city), a tenth are
 * repeats within the file, the rest are people not stored yet. */
function importDrafts(db: Database, count: number, varied: boolean): ImportDraft[] {
  const generated = generateDatabase({ contacts: count, groups: 0, events: 0, seed: 99 }).contacts;
  const newcomers = varied ? withVariedNames(generated, 3) : generated;
  const drafts: ImportDraft[] = [];
  for (let i = 0; i < count; i++) {
    if (i % 5 === 0) {
      const fields = fieldsOf(db.contacts[(i * 37) % db.contacts.length]);
      if (i % 10 === 0 && fields.company === undefined) fields.company = "Neue Firma";
      if (i % 20 === 5) fields.city = "Anderswo";
      drafts.push({ contact: fields, groups: ["Import"] });
    } else if (i % 10 === 3 && drafts.length > 0) {
      const earlier = drafts[drafts.length - 2] ?? drafts[0];
      drafts.push({ contact: { ...earlier.contact }, groups: ["Import", "Wiederholt"] });
    } else {
      drafts.push({ contact: fieldsOf(newcomers[i]), groups: ["Import"] });
    }
  }
  return drafts;
}

interface Sized {
  db: Database;
  text: string;
  drafts: ImportDraft[];
}

const nameTails = ["", "-Lang", "-Berg", "-Hof", "-Feld", "-Bach", "-Stein", "-Wald", "-Brandt", "-Vogt"];

/** The generator knows 2,500 names, so about 20 stored contacts share each
 * of them. Real address books repeat names far less: double-barrelled and
 * numbered family names spread the same contacts over some 20,000 names. */
function withVariedNames(contacts: readonly Contact[], offset: number): Contact[] {
  return contacts.map((contact, i) => {
    const n = i + offset;
    return { ...contact, lastName: `${contact.lastName}${nameTails[n % 10]}${n % 8 === 0 ? "" : ` ${(n * 7919) % 97}`}` };
  });
}

function sized(contacts: number, drafts: number, varied: boolean): Sized {
  const db = generateDatabase({ contacts, groups: contacts / 50, events: contacts / 100, seed: 7 });
  if (varied) db.contacts = withVariedNames(db.contacts, 0);
  return { db, text: JSON.stringify(db), drafts: importDrafts(db, drafts, varied) };
}

function plan(s: Sized) {
  return planImport(s.db.contacts, s.drafts, s.db.distinctPersons, now);
}

describe("import planner", () => {
  it.each([
    ["varied names", true],
    ["the generator's 2,500 names, about 20 stored contacts each", false],
  ])("50,000 stored contacts and 10,000 drafts against JSON.parse of the database (%s)", (name, varied) => {
    const full = sized(50_000, 10_000, varied);
    const result = plan(full);
    const placed = result.ready.length + result.collapsedCopies + result.pending.reduce((n, c) => n + c.drafts.length, 0);
    expect(placed).toBe(full.drafts.length);
    console.log(
      `plan (${name}): ${result.ready.length} new, ${result.enrich.length} fill-ins, ${result.collapsedCopies} copies, ` +
        `${result.pending.length} conflicts (largest ${Math.max(0, ...result.pending.map((c) => c.contacts.length))} records)`,
    );

    const [parseMs, planMs] = alternating(
      () => JSON.parse(full.text),
      () => plan(full),
      turns,
    );
    console.log(
      `planImport (${name}), ${fixed(full.text.length / 2 ** 20, 1)} MiB database: JSON.parse ${fixed(parseMs, 1)} ms, ` +
        `planImport ${fixed(planMs, 1)} ms, ratio ${fixed(planMs / parseMs)} (target: well under a second)`,
    );

    const half = sized(25_000, 5_000, varied);
    const [halfMs, fullMs] = alternating(
      () => plan(half),
      () => plan(full),
      turns,
    );
    console.log(
      `planImport (${name}): ${fixed(halfMs, 1)} ms at 25,000 + 5,000, ${fixed(fullMs, 1)} ms at 50,000 + 10,000, ` +
        `growth ${fixed(fullMs / halfMs)} (linear is about 2)`,
    );
  });

  it("10,000 drafts that all give one switchboard number", () => {
    const full = sized(50_000, 10_000, true);
    const switchboard = full.drafts.map((draft) => ({ ...draft, contact: { ...draft.contact, phone: "030 123456-0" } }));
    const run = () => planImport(full.db.contacts, switchboard, full.db.distinctPersons, now);
    const result = run();
    console.log(
      `plan (one number): ${result.ready.length} new, ${result.enrich.length} fill-ins, ${result.pending.length} conflicts ` +
        `(largest ${Math.max(0, ...result.pending.map((c) => c.contacts.length))} records)`,
    );
    const [parseMs, planMs] = alternating(
      () => JSON.parse(full.text),
      run,
      turns,
    );
    console.log(
      `planImport (one number): JSON.parse ${fixed(parseMs, 1)} ms, planImport ${fixed(planMs, 1)} ms, ` +
        `ratio ${fixed(planMs / parseMs)} (target: well under a second)`,
    );
  });
});

describe("an import into 50,000 stored contacts, one in ten rows a stored person", () => {
  const file: ImportFile = { name: "liste.csv", type: "text/csv", size: 0, arrayBuffer: async () => new ArrayBuffer(0) };
  // As a load gives it: from its text.
  const db: Database = JSON.parse(JSON.stringify(generateDatabase({ contacts: 50_000, groups: 1_000, events: 500, seed: 7 })));

  it.each([1_000, 10_000, 50_000])("%i rows: the plan against parsing the file", (rows) => {
    const text = importListCsv(db.contacts, rows);
    const parsed = parseCsvText(text);
    const drafts = importResults([{ kind: "csv", file, ...parsed }], new Set()).contacts;
    const plan = (index: StoredContactsIndex) => planImport(db.contacts, drafts, db.distinctPersons, now, { index, groups: db.groups });

    // The first plan of a session builds the index of the stored contacts;
    // every later one finds it kept.
    const firstStart = performance.now();
    const kept = new StoredContactsIndex();
    const result = plan(kept);
    const firstMs = performance.now() - firstStart;
    expect(result.ready.length + result.unchanged).toBe(rows);

    const [parseMs, planMs] = alternating(
      () => parseCsvText(text),
      () => plan(kept),
      turns,
    );
    const readMs = medianMs(() => importResults([{ kind: "csv", file, ...parsed }], new Set()), 3, 1);
    console.log(
      `import of ${rows} rows: parse ${fixed(parseMs, 1)} ms (drafts from the rows ${fixed(readMs, 1)} ms), ` +
        `plan ${fixed(planMs, 1)} ms, plan / parse ${fixed(planMs / parseMs)}; the session's first plan with the index ${fixed(firstMs, 1)} ms ` +
        `(target for 1,000 rows: well under 200 ms); ${result.ready.length} new, ${result.unchanged} there already, ` +
        `${result.enrich.length} fill-ins, ${result.pending.length} conflicts`,
    );
  });
});
