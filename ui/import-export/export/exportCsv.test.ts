import { describe, expect, it, vi } from "vitest";
import { contact } from "../../model/testing/records";
import { contactsCsv, contactsCsvInSlices, mailMergeCsv, mailMergeCsvInSlices } from "./exportCsv";
import { germanDate } from "./germanDate";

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

describe("the CSV texts made in slices", () => {
  // Whatever needs quoting, at the ends of slices as well as inside them.
  const list = [jürgen, onlyName, oddValues, jürgen, oddValues, onlyName, oddValues];
  const writers = [
    { name: "contacts", whole: contactsCsv, inSlices: contactsCsvInSlices },
    { name: "mail merge", whole: mailMergeCsv, inSlices: mailMergeCsvInSlices },
  ];

  it.each(writers.flatMap((writer) => [1, 2, 3, 7, 1000].map((pieceRows) => ({ ...writer, pieceRows }))))(
    "$name, $pieceRows rows a piece: the same text as in one go",
    async ({ whole, inSlices, pieceRows }) => {
      expect(await inSlices(list, { pieceRows })).toBe(whole(list));
    },
  );

  it("pauses between slices of a long list", async () => {
    const long = Array.from({ length: 3000 }, () => jürgen);
    const pause = vi.fn(() => Promise.resolve());
    let clock = 0;
    // Every look at the clock finds a slice's time gone.
    vi.spyOn(performance, "now").mockImplementation(() => (clock += 10));
    try {
      expect(await contactsCsvInSlices(long, { pause, pieceRows: 100 })).toBe(contactsCsv(long));
    } finally {
      vi.restoreAllMocks();
    }
    expect(pause).toHaveBeenCalledTimes(30);
  });

  it.each(writers)("$name: an empty list keeps its header line", async ({ whole, inSlices }) => {
    expect(await inSlices([])).toBe(whole([]));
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
