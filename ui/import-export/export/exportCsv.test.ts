import { describe, expect, it, vi } from "vitest";
import { joinedPieces, type Contact } from "../../model";
import { contact } from "../../model/testing/records";
import { seeded, type Random } from "../planner/testing/randomBooks";
import { contactsCsv, contactsCsvBytesInSlices, mailMergeCsv, mailMergeCsvBytesInSlices } from "./exportCsv";
import { germanDate } from "./germanDate";
import { exportPieceBytes } from "./exportPieces";

const jürgen = contact("j", {
  firstName: "Jürgen",
  lastName: "Groß, jun.",
  email: "j@example.de",
  phone: "0221 123",
  mobile: "0170 1",
  company: 'Bäckerei "Zum Korn"',
  street: "Hauptstraße 5",
  zip: "50667",
  city: "Köln",
  country: "Deutschland",
  birthday: "1990-03-05",
  notes: "erste Zeile\nzweite, mit Komma",
});
const onlyName = contact("o", { firstName: "Ola", lastName: "" });
const oddValues = contact("x", {
  firstName: "=SUMME(A1)",
  lastName: " Blank",
  birthday: "5.3.1990",
  notes: "endet mit Blank ",
  city: "a\r\nb",
  country: "\ufeffLand",
});

describe("contactsCsv", () => {
  it("writes the header and one CR LF line per contact, quoting only where a field needs it", () => {
    expect(contactsCsv([jürgen, onlyName, oddValues])).toBe(
      [
        "Vorname,Nachname,E-Mail,Telefon,Mobil,Firma,Straße,PLZ,Ort,Land,Geburtstag,Notizen",
        'Jürgen,"Groß, jun.",j@example.de,0221 123,0170 1,"Bäckerei ""Zum Korn""",Hauptstraße 5,50667,Köln,Deutschland,05.03.1990,"erste Zeile\nzweite, mit Komma"',
        "Ola,,,,,,,,,,,",
        '=SUMME(A1)," Blank",,,,,,,"a\r\nb","\ufeffLand",5.3.1990,"endet mit Blank "',
      ].join("\r\n"),
    );
  });

  it("has no byte-order mark and no line end after the last line", () => {
    const text = contactsCsv([onlyName]);
    expect(text.charCodeAt(0)).toBe("V".charCodeAt(0));
    expect(text.endsWith("\r\n")).toBe(false);
  });

  it("keeps the header line for an empty list", () => {
    expect(contactsCsv([])).toBe("Vorname,Nachname,E-Mail,Telefon,Mobil,Firma,Straße,PLZ,Ort,Land,Geburtstag,Notizen");
  });
});

describe("mailMergeCsv", () => {
  it("writes the six address columns with the stored values", () => {
    expect(mailMergeCsv([jürgen, onlyName])).toBe(
      ["Vorname,Nachname,Straße,PLZ,Ort,Land", 'Jürgen,"Groß, jun.",Hauptstraße 5,50667,Köln,Deutschland', "Ola,,,,,"].join("\r\n"),
    );
  });

  it("keeps the header line for an empty list", () => {
    expect(mailMergeCsv([])).toBe("Vorname,Nachname,Straße,PLZ,Ort,Land");
  });
});

const utf8 = (text: string) => new TextEncoder().encode(text);

/** Where two byte strings first differ (the shorter one's end, too), or -1;
 * deep equality takes seconds over a file's bytes. */
function differsAt(a: Uint8Array, b: Uint8Array): number {
  const length = Math.min(a.length, b.length);
  for (let i = 0; i < length; i += 1) if (a[i] !== b[i]) return i;
  return a.length === b.length ? -1 : length;
}

// Characters of one to four UTF-8 bytes beside all that needs quoting, and
// halves of surrogate pairs, which may meet or stand alone.
const alphabet = ["a", "Z", "1", " ", ",", '"', "\n", "\r", ";", "ä", "ß", "€", "\ufeff", "𝄞", "😀", "\ud83d", "\ude00"];

function randomText(random: Random): string {
  let text = "";
  for (let length = Math.floor(random() * 9); length > 0; length -= 1) text += alphabet[Math.floor(random() * alphabet.length)];
  return text;
}

function randomList(random: Random, size: number): Contact[] {
  const fields = ["firstName", "lastName", "email", "phone", "mobile", "company", "street", "zip", "city", "country", "notes"] as const;
  return Array.from({ length: size }, (_, i) => {
    const drawn: Partial<Contact> = { birthday: [undefined, "", "1990-03-05", "5.3.1990"][Math.floor(random() * 4)] };
    for (const field of fields) if (random() < 0.7) drawn[field] = randomText(random);
    return contact(`r${i}`, drawn);
  });
}

describe("the CSV files' bytes made in slices", () => {
  // Whatever needs quoting, at the ends of slices as well as inside them.
  const list = [jürgen, onlyName, oddValues, jürgen, oddValues, onlyName, oddValues];
  const writers = [
    { name: "contacts", whole: contactsCsv, inSlices: contactsCsvBytesInSlices },
    { name: "mail merge", whole: mailMergeCsv, inSlices: mailMergeCsvBytesInSlices },
  ];

  function expectPieces(pieces: readonly Uint8Array[], text: string, pieceBytes: number) {
    expect(differsAt(joinedPieces(pieces), utf8(text))).toBe(-1);
    expect(pieces.filter((piece) => piece.length === 0 || piece.length > pieceBytes)).toEqual([]);
  }

  // Pieces of a few bytes end in the middle of rows, beside characters of
  // every length.
  const cuts = [1, 2, 7, 1000].flatMap((pieceRows) => [4, 5, 7, 64, exportPieceBytes].map((pieceBytes) => ({ pieceRows, pieceBytes })));
  it.each(writers.flatMap((writer) => cuts.map((cut) => ({ ...writer, ...cut }))))(
    "$name, $pieceRows rows and at most $pieceBytes bytes a piece: the bytes of the text made in one go",
    async ({ whole, inSlices, pieceRows, pieceBytes }) => {
      expectPieces(await inSlices(list, { pieceRows, pieceBytes }), whole(list), pieceBytes);
    },
  );

  it.each(writers.flatMap((writer) => Array.from({ length: 12 }, (_, seed) => ({ ...writer, seed }))))(
    "$name, random list $seed: the bytes of the text made in one go",
    async ({ whole, inSlices, seed }) => {
      const random = seeded(seed);
      const randomContacts = randomList(random, 1 + Math.floor(random() * 60));
      const pieceRows = 1 + Math.floor(random() * 10);
      const pieceBytes = 4 + Math.floor(random() * 200);
      expectPieces(await inSlices(randomContacts, { pieceRows, pieceBytes }), whole(randomContacts), pieceBytes);
    },
  );

  it("fills the pieces of a long list up to the few bytes of a character", async () => {
    const long = Array.from({ length: 3000 }, () => jürgen);
    const pieces = await contactsCsvBytesInSlices(long, { pieceBytes: 4096 });
    expectPieces(pieces, contactsCsv(long), 4096);
    expect(pieces.slice(0, -1).filter((piece) => piece.length <= 4096 - 4)).toEqual([]);
  });

  it("pauses between slices of a long list", async () => {
    const long = Array.from({ length: 3000 }, () => jürgen);
    const pause = vi.fn(() => Promise.resolve());
    let clock = 0;
    // Every look at the clock finds a slice's time gone.
    vi.spyOn(performance, "now").mockImplementation(() => (clock += 10));
    try {
      expect(differsAt(joinedPieces(await contactsCsvBytesInSlices(long, { pause, pieceRows: 100 })), utf8(contactsCsv(long)))).toBe(-1);
    } finally {
      vi.restoreAllMocks();
    }
    expect(pause).toHaveBeenCalledTimes(30);
  });

  it.each(writers)("$name: an empty list keeps its header line", async ({ whole, inSlices }) => {
    expectPieces(await inSlices([]), whole([]), exportPieceBytes);
  });
});

describe("germanDate", () => {
  it.each([
    [undefined, ""],
    ["", ""],
    ["1990-03-05", "05.03.1990"],
    ["1990-02-30", "30.02.1990"],
    ["1990-3-5", "1990-3-5"],
    ["1990-03-05T00:00", "1990-03-05T00:00"],
    ["1990-03-05\n", "1990-03-05\n"],
    ["März 1990", "März 1990"],
  ])("%j gives %j", (value, expected) => {
    expect(germanDate(value)).toBe(expected);
  });
});
