import type { Contact } from "../../ui/model/types";

// Contact lists to import into a generated address book, as CSV text: one in
// ten rows a stored person with every field as stored, the others people the
// book does not know, with names, addresses and numbers of their own. The
// same arguments always give the same text.

const columns: readonly [string, keyof Contact][] = [
  ["Vorname", "firstName"],
  ["Nachname", "lastName"],
  ["E-Mail", "email"],
  ["Telefon", "phone"],
  ["Mobil", "mobile"],
  ["Firma", "company"],
  ["Straße", "street"],
  ["PLZ", "zip"],
  ["Ort", "city"],
  ["Land", "country"],
  ["Geburtstag", "birthday"],
  ["Notizen", "notes"],
];

// Family names the generated book never uses, none the beginning of one it
// uses: a newcomer never shares a name with a stored person.
const newFamilies = [
  "Albers", "Brinkmann", "Claaßen", "Dierks", "Ehlers", "Frerichs", "Gerdes", "Harms", "Janssen", "Lüders",
  "Onken", "Rieken", "Siefken", "Tammen", "Wübbena", "Ahrens", "Bruns", "Cordes", "Detmers", "Eilers",
  "Focken", "Garrels", "Heeren", "Ihnen", "Jürgens", "Kruse", "Lammers", "Menke", "Nannen", "Ohlsen",
];
const newFirstNames = ["Tjark", "Hauke", "Imke", "Fenna", "Okko", "Wiebke", "Enno", "Frauke", "Gesa", "Hilke"];
const newCities: readonly [string, string][] = [["Aurich", "26603"], ["Leer", "26789"], ["Emden", "26721"], ["Norden", "26506"]];

function cell(value: string | boolean | undefined): string {
  if (value === undefined || typeof value === "boolean") return "";
  return /[;"\n]/.test(value) ? `"${value.replaceAll('"', '""')}"` : value;
}

/** A person the book does not know: unique by name, address and numbers. */
function newcomer(i: number): Partial<Contact> {
  const first = newFirstNames[i % newFirstNames.length];
  const a = newFamilies[Math.floor(i / newFirstNames.length) % newFamilies.length];
  const b = newFamilies[Math.floor(i / (newFirstNames.length * newFamilies.length)) % newFamilies.length];
  const [city, zip] = newCities[i % newCities.length];
  const person: Partial<Contact> = {
    firstName: first,
    lastName: `${a}-${b}${Math.floor(i / (newFirstNames.length * newFamilies.length ** 2)) || ""}`,
    email: `${first.toLowerCase()}.${i}@neu.example`,
    phone: `040 ${2_000_000 + i}`,
    street: `Deichstraße ${1 + (i % 90)}`,
    zip,
    city,
  };
  if (i % 2 === 0) person.mobile = `0151 ${3_000_000 + i}`;
  return person;
}

/** The CSV text of a list of `rows` rows; every tenth row, from the first,
 * is a different stored contact. */
export function importListCsv(stored: readonly Contact[], rows: number): string {
  const lines = [columns.map(([header]) => header).join(";")];
  for (let i = 0; i < rows; i++) {
    // 7919 is prime to the book's size, so each tenth row names another person.
    const person = i % 10 === 0 ? stored[((i / 10) * 7919) % stored.length] : newcomer(i);
    lines.push(columns.map(([, field]) => cell(person[field] as string | undefined)).join(";"));
  }
  return lines.join("\n") + "\n";
}
