import { describe, expect, it } from "vitest";
import { countPhrase } from "./countPhrase";
import { matchesContactSearch } from "./search";
import { contact } from "./testing/records";

describe("matchesContactSearch", () => {
  const baker = contact("c", {
    firstName: "Jörg",
    lastName: "Brandt",
    company: "Bäckerei",
    email: "JB@Example.de",
    mobile: "0170 123",
    city: "Bremen",
    notes: "bremen",
  });

  it.each([
    ["", [], true],
    ["bäck", [], true],
    ["BÄCK", [], false], // the caller lower-cases
    ["jörg", [], true],
    ["jb@ex", [], true],
    ["0170 1", [], true],
    ["0170123", [], false], // phone numbers are not normalised
    ["joerg", [], false],
    ["bremen", [], false], // city and notes are not searched
    ["chor", ["Kirchenchor"], true],
    ["chor", [], false],
  ])("with the query %j and the further texts %j gives %s", (query, further, expected) => {
    expect(matchesContactSearch(baker, query, further)).toBe(expected);
  });
});

describe("countPhrase", () => {
  it.each([
    [0, "0 Kontakte"],
    [1, "1 Kontakt"],
    [2, "2 Kontakte"],
    [1200, "1200 Kontakte"],
  ])("writes %i as %j", (count, text) => {
    expect(countPhrase(count, "Kontakt", "Kontakte")).toBe(text);
  });
});
