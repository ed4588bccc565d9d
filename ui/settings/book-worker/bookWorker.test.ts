import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { repairDatabase, type Database } from "../../model";
import { parseDatabaseText } from "../../model";
import { compactDatabasePieces } from "../../storage";
import { encryptBackup, readRestoreFile } from "../backup-file";
import { partWeight } from "./bookParts";
import { readBookInWorker, sealBookInWorker, workerFailedMessage } from "./bookWorker";
import { CloningBookWorker, installCloningBookWorker } from "./testing/cloningWorker";

// A seeded sequence, so a failing book can be made again.
function randomOf(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

const stamp = "2024-03-01T10:00:00.000Z";

/** A book as files hold it, with what the repair mends: duplicate and
 * missing ids, legacy tags, entries that are no objects, nameless
 * contacts, unknown members and attendees, dates in other forms, and
 * texts outside ASCII. */
function randomBook(seed: number, size: number): unknown {
  const random = randomOf(seed);
  const pick = <T>(items: readonly T[]): T => items[Math.floor(random() * items.length)];
  const ids = Array.from({ length: size }, (_, i) => (random() < 0.03 ? `c${Math.max(0, i - 1)}` : `c${i}`));
  const contacts: unknown[] = ids.map((id, i) => {
    if (random() < 0.02) return pick([null, 7, "kein Kontakt", []]);
    return {
      id: random() < 0.02 ? undefined : id,
      firstName: random() < 0.05 ? "" : pick(["Jürgen", "Anna", " Zoë ", "李", "Ôlé"]),
      lastName: pick(["Müller", "Ünal", "", "O'Brien", 'Say "hi"']),
      ...(random() < 0.5 ? { email: `p${i}@beispiel.de` } : {}),
      ...(random() < 0.3 ? { notes: "Zeile 1\nZeile 2 — ✓" } : {}),
      ...(random() < 0.2 ? { birthday: pick(["1980-05-17", "1980-05-17T10:00:00", "irgendwann"]) } : {}),
      ...(random() < 0.2 ? { tags: [pick(["Chor", "chor ", "Team", "Nachbarn"])] } : {}),
      archived: random() < 0.05 ? "ja" : random() < 0.2,
      createdAt: random() < 0.05 ? "gestern" : stamp,
      updatedAt: stamp,
    };
  });
  const groups: unknown[] = Array.from({ length: Math.ceil(size / 10) }, (_, g) => ({
    id: `g${g}`,
    name: random() < 0.05 ? "" : pick(["Familie", "TEAM", "Verein"]),
    color: pick(["blue", "teal", "lila", undefined]),
    contactIds: Array.from({ length: Math.floor(random() * size) }, () => (random() < 0.02 ? "weg" : pick(ids))),
    createdAt: stamp,
    updatedAt: stamp,
  }));
  const events: unknown[] = Array.from({ length: Math.ceil(size / 20) }, (_, e) => ({
    id: `e${e}`,
    name: "Treffen",
    eventDate: random() < 0.3 ? "2024-05-01" : stamp,
    attendees: Array.from({ length: Math.floor(random() * 30) }, () =>
      random() < 0.7 ? { contactId: pick(ids) } : { groupId: random() < 0.1 ? "weg" : `g${Math.floor(random() * 3)}` },
    ),
    createdAt: stamp,
    updatedAt: stamp,
  }));
  const distinctPersons = Array.from({ length: Math.ceil(size / 25) }, () => [pick(ids), pick(ids), pick(ids)]);
  return { version: pick([2, 3, "3"]), contacts, groups, events, distinctPersons };
}

// The repair takes the time once and makes new ids: both the same for each
// run, so two runs over one book give the same database.
let madeIds = 0;
beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2026-12-15T09:00:00.000Z"));
  vi.spyOn(crypto, "randomUUID").mockImplementation(() => `00000000-0000-4000-8000-${String(++madeIds).padStart(12, "0")}`);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});
const sameIdsFromHere = (): void => {
  madeIds = 0;
};

let uninstall: () => void;
beforeEach(() => (uninstall = installCloningBookWorker()));
afterEach(() => uninstall());

const books: [string, unknown][] = [
  ["an empty book", { version: 3, contacts: [], groups: [], events: [], distinctPersons: [] }],
  ["a small book", randomBook(1, 12)],
  ...[2, 3, 4].map((seed): [string, unknown] => [`a random book (seed ${seed})`, randomBook(seed, 900 + seed * 700)]),
];

describe("restoring through the book worker", () => {
  it.each(books)("gives what the page's own restore gives for %s, plain and encrypted", async (_name, book) => {
    const plain = JSON.stringify(book);
    const encrypted = await encryptBackup(plain);
    for (const text of [plain, encrypted]) {
      sameIdsFromHere();
      const expected = await readRestoreFile(text);
      sameIdsFromHere();
      const read = await readBookInWorker("restore", new Blob([text]));
      expect(read).toEqual(expected);
      expect(JSON.stringify(read?.db)).toBe(JSON.stringify(expected?.db));
    }
  });

  it("hands a large book back in parts of a frame's share", async () => {
    await readBookInWorker("restore", new Blob([JSON.stringify(randomBook(5, 6_000))]));
    const parts = CloningBookWorker.delivered.filter((message) => message.kind === "part");
    expect(parts.length).toBeGreaterThan(3);
    for (const part of parts) if (part.kind === "part" && part.list === "contacts") expect(part.items.length).toBeLessThanOrEqual(partWeight);
    // One part at a time: the next only once the page has asked for it.
    const traffic = CloningBookWorker.traffic.filter((kind) => kind === "from part" || kind === "to more");
    expect(traffic).toEqual(parts.flatMap(() => ["from part", "to more"]));
  });

  it.each([
    ["text that is not JSON", "{ halb", () => JSON.parse("{ halb"), undefined],
    ["a damaged backup", JSON.stringify({ format: "pellavo-backup", version: 1, iv: "AAAAAAAAAAAAAAAA", data: "AAAA" }), undefined, "Diese Sicherung lässt sich nicht öffnen — die Datei ist beschädigt."],
    ["a backup of a newer version", JSON.stringify({ format: "pellavo-backup", version: 2, data: "" }), undefined, "Diese Sicherung stammt aus einer neueren Version von Pellavo. Bitte installiere zuerst das Update."],
  ])("fails with the page's own message for %s", async (_case, text, parse, message) => {
    let expected = message;
    if (parse) {
      try {
        parse();
      } catch (error) {
        expected = (error as Error).message;
      }
    }
    await expect(readBookInWorker("restore", new Blob([text]))).rejects.toThrow(expected!);
  });

  it("gives null for JSON that holds no database", async () => {
    await expect(readBookInWorker("restore", new Blob(['{"contacts": []}']))).resolves.toBeNull();
  });
});

describe("reading a daily backup through the book worker", () => {
  it.each(books)("gives what loading's parse gives for %s", async (_name, book) => {
    const text = "\uFEFF" + JSON.stringify(book, null, 2);
    sameIdsFromHere();
    const { db, report } = parseDatabaseText(JSON.stringify(book, null, 2));
    sameIdsFromHere();
    const bytes = new TextEncoder().encode(text);
    // Cut inside the byte-order mark and anywhere else.
    const pieces = [bytes.slice(0, 1), bytes.slice(1, 1000), bytes.slice(1000)];
    const read = await readBookInWorker("daily", pieces);
    expect(read).toEqual({ db, report });
  });

  it("fails as loading does for a value of the wrong shape", async () => {
    await expect(readBookInWorker("daily", [new TextEncoder().encode('{"contacts": []}')])).rejects.toThrow("Ungültiges Datenformat");
  });
});

describe("sealing a full backup through the book worker", () => {
  it.each(books)("gives the bytes the page's own export gives for %s", async (_name, book) => {
    const db: Database = repairDatabase(book).db;
    const nonce = Uint8Array.from({ length: 12 }, (_, i) => i * 17);
    vi.spyOn(crypto, "getRandomValues").mockImplementation(<T extends ArrayBufferView | null>(array: T): T => {
      (array as unknown as Uint8Array).set(nonce);
      return array;
    });
    const expected = await encryptBackup(JSON.stringify(db));
    const pieces: Uint8Array[] = [];
    for await (const piece of compactDatabasePieces(db)) pieces.push(piece);
    expect(new TextDecoder().decode(await sealBookInWorker(pieces))).toBe(expected);
  });
});

describe("a book worker that fails to start", () => {
  class BrokenWorker {
    onmessage: ((event: MessageEvent) => void) | null = null;
    onerror: ((event: ErrorEvent) => void) | null = null;
    postMessage(): void {
      setTimeout(() => this.onerror?.({ message: "", preventDefault() {} } as ErrorEvent), 0);
    }
    terminate(): void {}
  }
  let undo: () => void;
  beforeEach(() => {
    const scope = globalThis as { Worker?: unknown };
    const before = scope.Worker;
    scope.Worker = BrokenWorker;
    undo = () => (scope.Worker = before);
  });
  afterEach(() => undo());

  it("leaves a chosen file's restore to the page, which gives the same", async () => {
    const text = JSON.stringify(randomBook(6, 40));
    sameIdsFromHere();
    const expected = await readRestoreFile(text);
    sameIdsFromHere();
    await expect(readBookInWorker("restore", new Blob([text]))).resolves.toEqual(expected);
  });

  it("fails the export, whose bytes went over to it, rather than sealing emptied pieces", async () => {
    const pieces = [new TextEncoder().encode(JSON.stringify(repairDatabase(randomBook(7, 40)).db))];
    await expect(sealBookInWorker(pieces)).rejects.toThrow(workerFailedMessage);
  });
});
