import { describe, expect, it } from "vitest";
import { headerKey } from "./headerAliases";
import { mapColumns } from "./mapColumns";

const mapped = (headers: string[]) => Object.fromEntries(mapColumns(headers));

describe("headerKey", () => {
  it.each([
    ["E-Mail-Adresse", "emailadresse"],
    ["Geb. (Datum)", "gebdatum"],
    ["First Name", "firstname"],
    ["first_name", "firstname"],
    ["  PLZ  ", "plz"],
    ["Straße", "straße"],
  ])("%s → %s", (text, key) => expect(headerKey(text)).toBe(key));
});

describe("mapColumns", () => {
  it.each([
    ["Email", "email"],
    ["E-Mail-Adresse", "email"],
    ["Mail", "email"],
    ["Handy", "mobile"],
    ["Mobiltelefon", "mobile"],
    ["Telefon", "phone"],
    ["Tel.", "phone"],
    ["Rufnummer", "phone"],
    ["First Name", "firstName"],
    ["Vorname", "firstName"],
    ["Given Name", "firstName"],
    ["Nachname", "lastName"],
    ["Surname", "lastName"],
    ["Family Name", "lastName"],
    ["Name", "fullName"],
    ["Display Name", "fullName"],
    ["Anzeigename", "fullName"],
    ["Firma", "company"],
    ["Organisation", "company"],
    ["Straße", "street"],
    ["STRASSE", "street"],
    ["Adresse", "street"],
    ["PLZ", "zip"],
    ["Postal Code", "zip"],
    ["Postleitzahl", "zip"],
    ["Ort", "city"],
    ["Stadt", "city"],
    ["Land", "country"],
    ["Geburtstag", "birthday"],
    ["Geb.", "birthday"],
    ["Geburtsdatum", "birthday"],
    ["Gruppen", "groups"],
    ["Tags", "groups"],
    ["Kategorien", "groups"],
    ["Notizen", "notes"],
    ["Bemerkung", "notes"],
    ["Archiviert", "archived"],
  ])("maps %s to %s", (header, field) => {
    expect(mapped([header])).toEqual({ [field]: header });
  });

  it("maps Vorname, Name and E-Mail to first name, whole name and e-mail", () => {
    expect(mapped(["Vorname", "Name", "E-Mail"])).toEqual({ firstName: "Vorname", fullName: "Name", email: "E-Mail" });
  });

  it("lets an exact alias beat a beginning, and matches tel only exactly", () => {
    expect(mapped(["Telefon privat"])).toEqual({ phone: "Telefon privat" });
    expect(mapped(["Telefon privat", "Tel."])).toEqual({ phone: "Tel." });
    expect(mapped(["Telefax"])).toEqual({});
    expect(mapped(["Gebäude"])).toEqual({});
  });

  it("finds part matches last", () => {
    expect(mapped(["Geburtsort"])).toEqual({ city: "Geburtsort" });
    expect(mapped(["Firmenname"])).toEqual({ fullName: "Firmenname" });
    expect(mapped(["Firmenname", "Name"])).toEqual({ fullName: "Name" });
  });

  it("gives the field to an exact column wherever it stands", () => {
    expect(mapped(["E-Mail 2"])).toEqual({ email: "E-Mail 2" });
    expect(mapped(["E-Mail 2", "Name", "E-Mail"])).toEqual({ email: "E-Mail", fullName: "Name" });
  });

  it("records the fields in the order of their mapping: exact, beginning, part", () => {
    const mapping = mapColumns(["Geburtsort", "Telefon privat", "Nachname", "E-Mail"]);
    expect([...mapping.keys()]).toEqual(["email", "lastName", "phone", "city"]);
  });

  it("lets a header feed one field only, and the leftmost free column win", () => {
    expect(mapped(["Mobil", "Mobil privat"])).toEqual({ mobile: "Mobil" });
    expect(mapped(["E-Mail privat", "E-Mail Büro"])).toEqual({ email: "E-Mail privat" });
  });

  it.each([
    ["a label or type beside its value", ["E-mail 1 - Label", "E-mail 1 - Value", "Phone 1 - Type", "Phone 1 - Value"], { email: "E-mail 1 - Value", phone: "Phone 1 - Value" }],
    ["a phonetic spelling", ["Phonetic First Name", "Phonetic Last Name", "Phone 1 - Value"], { phone: "Phone 1 - Value" }],
    ["parts of a name that are no whole name", ["Vorname", "Name Prefix", "Name Suffix", "Nickname", "Middle Name", "Weitere Vornamen"], { firstName: "Vorname" }],
    ["another person's name and number", ["Name des/der Vorgesetzten", "Telefon Assistent", "Telefon geschäftlich"], { phone: "Telefon geschäftlich" }],
    ["the name shown with an e-mail address", ["E-Mail-Adresse", "E-Mail: Angezeigter Name"], { email: "E-Mail-Adresse" }],
    ["a formatted whole address", ["Address 1 - Formatted", "Address 1 - Street"], { street: "Address 1 - Street" }],
  ])("passes over %s", (_, headers, fields) => {
    expect(mapped(headers)).toEqual(fields);
  });

  it("takes postcode, city and country of the street's own address when the list has them", () => {
    expect(mapped(["Straße privat", "PLZ", "Ort", "Ort privat"])).toEqual({ street: "Straße privat", zip: "PLZ", city: "Ort privat" });
    expect(mapped(["Straße", "Ort", "Ort privat"])).toEqual({ street: "Straße", city: "Ort" });
    const moved = mapColumns(["Ort", "Straße geschäftlich", "Ort geschäftlich", "Nachname"]);
    expect([...moved]).toEqual([
      ["lastName", "Nachname"],
      ["city", "Ort geschäftlich"],
      ["street", "Straße geschäftlich"],
    ]);
  });

  it("takes header texts that name object members as plain texts", () => {
    expect(mapped(["__proto__", "constructor", "Vorname", "toString"])).toEqual({ firstName: "Vorname" });
    expect(mapColumns([]).size).toBe(0);
  });
});
