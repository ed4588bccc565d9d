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
    expect(mapped(["Firmenname"])).toEqual({ company: "Firmenname" });
    expect(mapped(["Firmenname", "Name"])).toEqual({ company: "Firmenname", fullName: "Name" });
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
    ["the kind and display name shown with an e-mail address", ["E-Mail-Adresse", "E-Mail-Typ", "E-mail Display Name", "E-mail 2 Type"], { email: "E-Mail-Adresse" }],
    ["fax and pager numbers", ["Telefax", "Fax geschäftlich", "Business Fax", "Pager", "Faxtelefon", "Telex"], {}],
    ["the kind of a number", ["Telefon", "Telefon-Typ", "Phone 2 - Type"], { phone: "Telefon" }],
    ["a post box, a state and a further address line", ["Straße", "Business Address PO Box", "Postfach privat", "Bundesland/Kanton privat", "Address 1 - Extended Address"], { street: "Straße" }],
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

describe("mapColumns with several columns for a field", () => {
  const columnsOf = (headers: string[]) => Object.fromEntries(mapColumns(headers).columns);

  it.each([
    [["Telefon privat", "Tel."], { phone: ["Tel.", "Telefon privat"] }],
    [["E-Mail 2", "Name", "E-Mail"], { email: ["E-Mail", "E-Mail 2"], fullName: ["Name"] }],
    [["Mobil", "Mobil privat"], { mobile: ["Mobil", "Mobil privat"] }],
    [["E-Mail privat", "E-Mail Büro", "E-Mail_1"], { email: ["E-Mail privat", "E-Mail Büro", "E-Mail_1"] }],
    [["Vorname", "Firma", "Firma 2"], { firstName: ["Vorname"], company: ["Firma"] }],
  ])("tries the further columns of %j after the first, and no further name or company", (headers, fields) => {
    expect(columnsOf(headers)).toEqual(fields);
  });

  it.each([
    ["a second e-mail address", ["Nachname", "E-mail 2 Address"], { lastName: ["Nachname"], email: ["E-mail 2 Address"] }],
    ["an e-mail address beside a street", ["E-mail Address", "E-mail 2 Address", "Business Street"], { email: ["E-mail Address", "E-mail 2 Address"], street: ["Business Street"] }],
    ["a phone number beside an address", ["Telefon privat", "Home Phone", "Land"], { phone: ["Telefon privat", "Home Phone"], country: ["Land"] }],
    ["a phone number that names a country", ["Telefon Ausland", "Telefon Firma"], { phone: ["Telefon Ausland", "Telefon Firma"] }],
    ["a mobile number headed as a phone", ["Telefon (mobil)", "Telefon"], { phone: ["Telefon"], mobile: ["Telefon (mobil)"] }],
  ])("gives %s to its own field only", (_, headers, fields) => {
    expect(columnsOf(headers)).toEqual(fields);
  });

  it.each([
    [
      "Outlook's English export",
      ["Assistant's Phone", "Business Fax", "Business Phone", "Business Phone 2", "Callback", "Car Phone", "Company Main Phone", "Home Fax", "Home Phone", "Home Phone 2", "ISDN", "Mobile Phone", "Other Fax", "Other Phone", "Pager", "Primary Phone", "Radio Phone", "TTY/TDD Phone"],
      { mobile: ["Mobile Phone"], phone: ["Business Phone", "Home Phone", "Primary Phone", "Other Phone", "Business Phone 2", "Car Phone", "Company Main Phone", "Home Phone 2", "Radio Phone", "TTY/TDD Phone"] },
    ],
    [
      "Outlook's German export",
      ["Telefon Assistent", "Fax geschäftlich", "Telefon geschäftlich", "Telefon geschäftlich 2", "Rückmeldung", "Autotelefon", "Telefon Firma", "Fax privat", "Telefon (privat)", "Telefon (privat 2)", "ISDN", "Mobiltelefon", "Weiteres Fax", "Weiteres Telefon", "Pager", "Haupttelefon", "Mobiltelefon 2", "Telefon für Hörbehinderte"],
      {
        mobile: ["Mobiltelefon", "Mobiltelefon 2"],
        phone: ["Telefon geschäftlich", "Telefon (privat)", "Haupttelefon", "Weiteres Telefon", "Telefon geschäftlich 2", "Telefon Firma", "Telefon (privat 2)", "Telefon für Hörbehinderte", "Autotelefon"],
      },
    ],
    ["a plain list", ["Telefon privat", "Telefonnummer", "Handy", "Tel. 2", "Telefon_1"], { phone: ["Telefonnummer", "Telefon privat", "Tel. 2", "Telefon_1"], mobile: ["Handy"] }],
  ])("orders the phone columns of %s: plain, business, private, main, other, the rest", (_, headers, fields) => {
    expect(columnsOf(headers)).toEqual(fields);
  });

  it.each([
    ["E-Mail", "Newsletter per Mail", { email: ["E-Mail"] }],
    ["E-Mail", "Mail-Verteiler", { email: ["E-Mail"] }],
    ["E-Mail", "Mailingliste", { email: ["E-Mail"] }],
    ["E-Mail", "E-Mail-Newsletter", { email: ["E-Mail"] }],
    ["E-Mail", "Work Email", { email: ["E-Mail", "Work Email"] }],
    ["E-Mail", "Private E-Mail 2", { email: ["E-Mail", "Private E-Mail 2"] }],
    ["E-Mail", "Email2", { email: ["E-Mail", "Email2"] }],
    ["Telefon", "Letztes Telefonat", { phone: ["Telefon"] }],
    ["Telefon", "Telefonat am", { phone: ["Telefon"] }],
    ["Telefon", "Telefonzeiten", { phone: ["Telefon"] }],
    ["Telefon", "Rückruf per Telefon", { phone: ["Telefon"] }],
    ["Telefon", "Telefonnummer Büro", { phone: ["Telefon", "Telefonnummer Büro"] }],
    ["Handy", "Handyvertrag", { mobile: ["Handy"] }],
    ["Handy", "Handynummer privat", { mobile: ["Handy", "Handynummer privat"] }],
    ["Handy", "Telefon mobil 2", { mobile: ["Handy", "Telefon mobil 2"] }],
  ])("beside %s, takes %s as another column only when it names the field's kind of value", (first, second, fields) => {
    expect(columnsOf([first, second])).toEqual(fields);
  });

  it("names the column that gives each number's kind", () => {
    const mapping = mapColumns(["Phone 1 - Label", "Phone 1 - Value", "Phone 2 - Type", "Phone 2 - Value", "Phone 3 - Value", "Telefon"]);
    expect([...mapping.numberKinds]).toEqual([
      ["Phone 1 - Value", "Phone 1 - Label"],
      ["Phone 2 - Value", "Phone 2 - Type"],
    ]);
  });
});

describe("mapColumns addresses", () => {
  const addresses = (headers: string[]) => mapColumns(headers).addresses;

  it.each([
    ["a plain list", ["Straße", "PLZ", "Ort", "Land"], [{ street: "Straße", zip: "PLZ", city: "Ort", country: "Land" }]],
    [
      "Outlook's German export, the plain Ort being the contact's location",
      ["Straße geschäftlich", "Straße geschäftlich 2", "Ort geschäftlich", "Region geschäftlich", "Postleitzahl geschäftlich", "Land/Region geschäftlich", "Straße privat", "Ort privat", "Bundesland/Kanton privat", "Postleitzahl privat", "Land/Region privat", "Weitere Straße", "Weiterer Ort", "Weiteres/r Bundesland/Kanton", "Weitere Postleitzahl", "Weiteres/r Land/Region", "Ort", "Postfach geschäftlich"],
      [
        { street: "Straße geschäftlich", city: "Ort geschäftlich", zip: "Postleitzahl geschäftlich", country: "Land/Region geschäftlich" },
        { street: "Straße privat", city: "Ort privat", zip: "Postleitzahl privat", country: "Land/Region privat" },
        { street: "Weitere Straße", city: "Weiterer Ort", zip: "Weitere Postleitzahl", country: "Weiteres/r Land/Region" },
      ],
    ],
    [
      "Outlook's English export, home before other though later in the file",
      ["Other Street", "Other City", "Other Postal Code", "Home Street", "Home Street 2", "Home City", "Home State", "Home Postal Code", "Home Country/Region", "Business Street", "Business City", "Business Postal Code", "Business Country/Region", "Business Address PO Box"],
      [
        { street: "Business Street", city: "Business City", zip: "Business Postal Code", country: "Business Country/Region" },
        { street: "Home Street", city: "Home City", zip: "Home Postal Code", country: "Home Country/Region" },
        { street: "Other Street", city: "Other City", zip: "Other Postal Code" },
      ],
    ],
    [
      "Google's export, numbered, with the formatted address",
      ["Address 1 - Label", "Address 1 - Formatted", "Address 1 - Street", "Address 1 - City", "Address 1 - PO Box", "Address 1 - Region", "Address 1 - Postal Code", "Address 1 - Country", "Address 1 - Extended Address", "Address 2 - Type", "Address 2 - Formatted", "Address 2 - Street", "Address 2 - City", "Address 2 - Postal Code"],
      [
        { formatted: "Address 1 - Formatted", street: "Address 1 - Street", city: "Address 1 - City", zip: "Address 1 - Postal Code", country: "Address 1 - Country" },
        { formatted: "Address 2 - Formatted", street: "Address 2 - Street", city: "Address 2 - City", zip: "Address 2 - Postal Code" },
      ],
    ],
    ["plain columns filling what a street's own address lacks", ["Straße privat", "PLZ", "Ort", "Ort privat"], [{ street: "Straße privat", zip: "PLZ", city: "Ort privat" }]],
    ["a private city beside a plain address that has one", ["Straße", "Ort", "Ort privat"], [{ street: "Straße", city: "Ort" }]],
    ["a business city beside a plain street", ["Straße", "Ort geschäftlich"], [{ street: "Straße", city: "Ort geschäftlich" }]],
    ["cities without any street, the plain one first", ["Ort privat", "Ort"], [{ city: "Ort" }, { city: "Ort privat" }]],
  ])("groups the address columns of %s", (_, headers, expected) => {
    expect(addresses(headers)).toEqual(expected);
  });

  it("lists every address's columns under their fields, the street's formatted column after it, in the order of mapping", () => {
    expect([...mapColumns(["Ort", "Straße geschäftlich", "Ort geschäftlich", "Nachname"]).columns]).toEqual([
      ["lastName", ["Nachname"]],
      ["city", ["Ort geschäftlich"]],
      ["street", ["Straße geschäftlich"]],
    ]);
    expect([...mapColumns(["Nachname", "Address 1 - Formatted", "Address 1 - Street", "Address 1 - City", "Address 2 - Street"]).columns]).toEqual([
      ["lastName", ["Nachname"]],
      ["street", ["Address 1 - Street", "Address 1 - Formatted", "Address 2 - Street"]],
      ["city", ["Address 1 - City"]],
    ]);
  });
});

describe("mapColumns: a header that only begins with an alias", () => {
  it.each<[string[], Record<string, string>]>([
    [["Ortsverband"], {}],
    [["Ortsteil", "Ort"], { city: "Ort" }],
    [["Ortsverband", "PLZ_Ort"], { zip: "PLZ_Ort", city: "PLZ_Ort" }],
    [["Ortsverband", "PLZ/Ort"], { zip: "PLZ/Ort", city: "PLZ/Ort" }],
    [["PLZ", "PLZ Ort"], { zip: "PLZ", city: "PLZ Ort" }],
    [["Stadtteil", "Wohnort"], { city: "Wohnort" }],
    [["Landkreis"], {}],
    [["Mailingliste", "Mail-Verteiler"], {}],
    [["Namenszusatz"], {}],
    [["Lastschrift"], {}],
    [["Vornamen", "Nachnamen"], { firstName: "Vornamen", lastName: "Nachnamen" }],
    [["Telefonnummer", "Mobilfunknummer"], { phone: "Telefonnummer", mobile: "Mobilfunknummer" }],
    [["Tel. dienstlich", "Mobil-Tel.-Nr."], { phone: "Tel. dienstlich", mobile: "Mobil-Tel.-Nr." }],
    [["Telefax", "Tel. Fax"], {}],
    [["Zip Code", "Land/Region"], { zip: "Zip Code", country: "Land/Region" }],
    [["Geburtstag (TT.MM.JJJJ)"], { birthday: "Geburtstag (TT.MM.JJJJ)" }],
    [["TelefonVorwahl", "Vorwahl", "Area Code"], {}],
    [["Name Ehepartner", "Notizen zur Person", "Gruppen im Verein"], { notes: "Notizen zur Person", groups: "Gruppen im Verein" }],
  ])("%j → %j", (headers, fields) => {
    expect(mapped(headers)).toEqual(fields);
  });

  it("maps a header of thousands of endings like any other", () => {
    const header = `Ort${"en".repeat(5_000)}x`;
    expect(mapped([header, "Stadt"])).toEqual({ city: "Stadt" });
  });
});

describe("mapColumns: what a column is about", () => {
  const fieldsAndNotes = (headers: string[]) => {
    const mapping = mapColumns(headers);
    return { fields: Object.fromEntries(mapping.columns), otherPerson: mapping.otherPersonColumns };
  };

  it.each<[string, string[], Record<string, string[]>, string[]]>([
    [
      "an account holder's columns beside the member's, in either order",
      ["mitglied_kontoinhaber_vorname", "mitglied_kontoinhaber_name", "mitglied_kontoinhaber_plz", "mitglied_vorname", "mitglied_name", "mitglied_plz", "mitglied_kontoinhaber_iban"],
      { firstName: ["mitglied_vorname"], fullName: ["mitglied_name"], zip: ["mitglied_plz"] },
      ["mitglied_kontoinhaber_vorname", "mitglied_kontoinhaber_name", "mitglied_kontoinhaber_plz"],
    ],
    [
      "a payer's, a guardian's and a parent's",
      ["Vorname", "Zahler Vorname", "Beitragszahler", "Erziehungsberechtigte(r) Telefon", "E-Mail Eltern", "Telefon Mutter", "Parent's Email", "Guardian Name", "E-Mail"],
      { firstName: ["Vorname"], email: ["E-Mail"] },
      ["Zahler Vorname", "Beitragszahler", "Erziehungsberechtigte(r) Telefon", "E-Mail Eltern", "Telefon Mutter", "Parent's Email", "Guardian Name"],
    ],
    [
      "a spouse's, an assistant's, a manager's and an emergency contact's",
      ["Name", "Spouse", "Partner", "Name Ehepartner", "Assistant's Phone", "Asst. Phone", "Manager's Name", "Notfallkontakt", "Emergency Phone", "Telefon"],
      { fullName: ["Name"], phone: ["Telefon"] },
      ["Spouse", "Partner", "Name Ehepartner", "Assistant's Phone", "Asst. Phone", "Manager's Name", "Notfallkontakt", "Emergency Phone"],
    ],
    [
      "a youth list: the child's columns named as the child's, the parents' beside them",
      ["Vorname Kind", "Nachname des Kindes", "E-Mail Teilnehmer", "Name Mutter", "Handy Vater", "E-Mail Eltern", "Geburtsdatum"],
      { firstName: ["Vorname Kind"], lastName: ["Nachname des Kindes"], email: ["E-Mail Teilnehmer"], birthday: ["Geburtsdatum"] },
      ["Name Mutter", "Handy Vater", "E-Mail Eltern"],
    ],
    [
      "the contact's own columns that merely hold such a word",
      ["Ansprechpartner", "Ansprechpartner E-Mail", "Muttersprache", "Contact Owner", "Kontoinhaber IBAN"],
      { fullName: ["Ansprechpartner"], email: ["Ansprechpartner E-Mail"] },
      [],
    ],
  ])("%s", (_, headers, fields, otherPerson) => {
    expect(fieldsAndNotes(headers)).toEqual({ fields, otherPerson });
  });

  it.each<[string, string[], Record<string, string>]>([
    ["chat handles and web addresses", ["IMAddress", "IM-Adresse", "IM 1 - Value", "Messenger ID", "Chat", "Web Address", "Webadresse", "Website URL", "Skype Name", "Homepage Firma"], {}],
    ["a German im beside a field", ["Gruppen im Verein"], { groups: "Gruppen im Verein" }],
    ["mail that is no e-mail", ["Mailing Street", "Mailing City", "Mailing Zip/Postal Code", "Mailbox", "Voicemail"], { street: "Mailing Street", city: "Mailing City", zip: "Mailing Zip/Postal Code" }],
    ["mail that is one", ["Privatmail"], { email: "Privatmail" }],
    ["organisations' names", ["Account Name"], { company: "Account Name" }],
    ["a company's name beside a person's", ["Company Name", "Name"], { company: "Company Name", fullName: "Name" }],
    ["a firm's name in German", ["Name der Firma", "Vorname"], { company: "Name der Firma", firstName: "Vorname" }],
    ["an undertaking's name", ["Unternehmensname", "Nachname"], { company: "Unternehmensname", lastName: "Nachname" }],
    ["names that are no person's", ["Benutzername", "Straßenname", "Vereinsname", "Gruppenname"], {}],
    ["first and last name in one header", ["Name, Vorname"], { fullName: "Name, Vorname" }],
    ["first and last name in one header, German", ["Vor- und Nachname", "E-Mail"], { fullName: "Vor- und Nachname", email: "E-Mail" }],
    ["first and last name in one header, English", ["First and Last Name"], { fullName: "First and Last Name" }],
    ["German name columns", ["Rufname", "Familienname", "Anschrift", "Str."], { firstName: "Rufname", lastName: "Familienname", street: "Anschrift" }],
    ["the landline", ["Festnetz", "Mobil"], { phone: "Festnetz", mobile: "Mobil" }],
    ["the landline in English", ["Landline", "Cell"], { phone: "Landline" }],
  ])("%s: %j → %j", (_, headers, fields) => {
    expect(mapped(headers)).toEqual(fields);
  });
});
