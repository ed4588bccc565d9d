import { describe, expect, it } from "vitest";
import type { Contact } from "../../model";
import { contact } from "../../model/testing/records";
import { addressBlock } from "./addressBlock";

const name = { firstName: "Anna", lastName: "Berg" };

describe("addressBlock", () => {
  it.each<[string, Partial<Contact>, string | undefined]>([
    ["a full address", { ...name, street: "Weg 1", zip: "12345", city: "Ort", country: "DE" }, "Anna Berg\nWeg 1\n12345 Ort\nDE"],
    ["a street without postcode or city", { ...name, street: "Weg 1", country: "DE" }, "Anna Berg\nWeg 1\nDE"],
    ["a street only", { ...name, street: "Weg 1" }, "Anna Berg\nWeg 1"],
    ["only a postcode", { ...name, zip: "12345" }, "Anna Berg\n12345"],
    ["a city and no first name", { firstName: "", lastName: "Berg", city: "Ort" }, "Berg\nOrt"],
    ["no name at all", { firstName: "", lastName: "", city: "Ort" }, "Ort"],
    ["only a country", { ...name, country: "DE" }, undefined],
    ["nothing but a name and a phone", { ...name, phone: "1" }, undefined],
    ["a blank street", { ...name, street: "  " }, undefined],
  ])("%s", (_case, fields, expected) => {
    expect(addressBlock(contact("c", fields))).toBe(expected);
  });
});
