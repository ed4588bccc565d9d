import { describe, expect, it } from "vitest";
import { contact, group } from "../../model/testing/records";
import { mergeNote } from "./groupFormModel";

describe("mergeNote", () => {
  it.each([
    [0, "0 Kontakte kommen dazu"],
    [1, "1 Kontakt kommt dazu"],
    [2, "2 Kontakte kommen dazu"],
  ])("counts %i active members as %j", (members, phrase) => {
    const ids = Array.from({ length: members }, (_, i) => `c${i}`);
    const note = mergeNote(group("g", "Chor", [...ids, "archiviert"]), [...ids.map((id) => contact(id)), contact("archiviert", { archived: true })]);
    expect(note).toBe(`„Chor“ gibt es schon. Beim Speichern werden die beiden Gruppen zusammengelegt — ${phrase}, und die andere Gruppe verschwindet. Rückgängig geht über die Leiste unten.`);
  });
});
