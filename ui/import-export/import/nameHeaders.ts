import type { HeaderForm } from "./headerWords";

/** In which order a column headed by both parts of a name holds them. */
export type NameOrder = "firstLast" | "lastFirst";

const firstParts = ["vorname", "vornamen", "firstname", "givenname", "rufname"];
/** The first part without its "name", before a last part that has one:
 * "Vor- und Nachname", "First and Last Name". */
const firstStems = ["vor", "first", "given"];
const lastParts = ["nachname", "nachnamen", "zuname", "familienname", "lastname", "familyname", "surname", "name"];
const joins = ["", "und", "and", "u", "n"];

/** The order of a header that names first and last name together ("Name,
 * Vorname", "Nachname/Vorname", "Vorname Name", "Vor- und Nachname",
 * "First and Last Name"); nothing for any other header. */
export function wholeNameOrder(form: HeaderForm): NameOrder | undefined {
  const { joined } = form;
  for (const join of joins) {
    for (const last of lastParts) {
      if (firstParts.some((first) => joined === last + join + first)) return "lastFirst";
      if (firstParts.some((first) => joined === first + join + last)) return "firstLast";
      if (last !== "name" && firstStems.some((stem) => joined === stem + join + last)) return "firstLast";
    }
  }
  return undefined;
}
