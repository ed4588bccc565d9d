import { describe, expect, it, vi } from "vitest";
import { workbookBytes } from "../import/testing/fixtures";
import { ImportSession } from "./importSession";
import type { FileBytes, FromWorker, ToWorker } from "./protocol";

const now = "2025-06-01T08:00:00.000Z";

function fileBytes(name: string, content: string | Uint8Array): FileBytes {
  const bytes = typeof content === "string" ? new TextEncoder().encode(content) : content;
  return { name, type: "", bytes: bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer };
}

function csvList(count: number): string {
  const rows = ["Vorname;Nachname;E-Mail"];
  for (let i = 0; i < count; i++) rows.push(`Person;Nummer${i};p${i}@example.org`);
  return rows.join("\n");
}

/** A session and every message it posted. */
function session() {
  const posted: FromWorker[] = [];
  const worker = new ImportSession((message) => posted.push(message));
  const answered = (id: number) => vi.waitFor(() => {
    const answer = posted.find((message) => "id" in message && message.id === id && message.type !== "progress" && message.type !== "planPart");
    if (answer === undefined) throw new Error(`no answer to ${id} yet`);
    return answer;
  }, { timeout: 20_000 });
  return { worker, posted, answered };
}

const progressOf = (posted: readonly FromWorker[], id: number) =>
  posted.flatMap((message) => (message.type === "progress" && message.id === id ? [message.rows] : []));

describe("ImportSession reading", () => {
  it("tells the rows read so far while one long CSV file is read, and the whole count at its end", async () => {
    const { worker, posted, answered } = session();
    worker.receive({ type: "read", id: 1, files: [fileBytes("lang.csv", csvList(12_000))], stored: 0 });
    const answer = await answered(1);
    expect(answer.type).toBe("read");
    const rows = progressOf(posted, 1);
    expect(rows).toEqual([0, 5_000, 10_000, 12_000]);
    // Every count comes before the answer.
    expect(posted.findIndex((message) => message.type === "read")).toBe(posted.length - 1);
  }, 30_000);

  it("counts on from the files before, and after each sheet of a workbook", async () => {
    const { worker, posted, answered } = session();
    const book = workbookBytes([
      ["Chor", [["Vorname", "Nachname"], ["Clara", "Yilmaz"], ["Dora", "Lang"]]],
      ["Leer", []],
      ["Team", [["Vorname", "Nachname"], ["Emil", "Roth"]]],
    ]);
    worker.receive({ type: "read", id: 1, files: [fileBytes("a.csv", csvList(5_000)), fileBytes("b.xlsx", book)], stored: 0 });
    await answered(1);
    expect(progressOf(posted, 1)).toEqual([0, 5_000, 5_000, 5_002, 5_003, 5_003]);
  }, 30_000);
});

describe("ImportSession failures", () => {
  it("answers each failed message with a German error and handles the messages after it", async () => {
    const { worker, posted, answered } = session();
    const messages: ToWorker[] = [
      { type: "book", edits: [{ part: "contacts", start: 0, deleteCount: 0, records: "[{kaputt" }] },
      { type: "plan", id: 1, selected: [], nowIso: now },
      { type: "read", id: 2, files: [{ name: "weg.csv", type: "", message: "Datei weg" }], stored: 0 },
    ];
    for (const message of messages) worker.receive(message);
    const read = await answered(2);
    expect(read.type).toBe("read");
    const [broken] = posted.filter((message) => message.type === "broken");
    expect(broken).toMatchObject({ message: expect.stringMatching(/^Die Kontakte ließen sich nicht an den Import übergeben: /) });
    // The copy of the book is broken: no plan is made against it.
    expect(await answered(1)).toEqual({
      type: "failed",
      id: 1,
      message: `Die Kontakte ließen sich nicht abgleichen: ${broken.type === "broken" ? broken.message : ""}`,
    });
  });
});

describe("ImportSession plan parts", () => {
  it("keeps only a few parts under way until the page has taken them in, and sends them all", async () => {
    const { worker, posted, answered } = session();
    worker.receive({ type: "read", id: 1, files: [fileBytes("lang.csv", csvList(3_000))], stored: 0 });
    await answered(1);
    worker.receive({ type: "plan", id: 2, selected: ["lang.csv"], nowIso: now });
    const parts = () => posted.filter((message) => message.type === "planPart");
    await vi.waitFor(() => expect(parts()).toHaveLength(4), { timeout: 20_000 });
    // A part taken for another plan lets none of these go on.
    worker.receive({ type: "taken", id: 1 });
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(parts()).toHaveLength(4);
    expect(posted.some((message) => message.type === "planned")).toBe(false);

    let taken = 0;
    await vi.waitFor(() => {
      while (taken < parts().length) {
        taken++;
        worker.receive({ type: "taken", id: 2 });
      }
      expect(posted.at(-1)?.type).toBe("planned");
    }, { timeout: 20_000 });
    const contacts = parts().flatMap((message) => (message.type === "planPart" && "contacts" in message.part ? (JSON.parse(message.part.contacts) as { contact: { lastName: string } }[]) : []));
    expect(contacts.map(({ contact }) => contact.lastName)).toEqual(Array.from({ length: 3_000 }, (_, i) => `Nummer${i}`));
  }, 30_000);
});
