import { describe, expect, it } from "vitest";
import type { Contact } from "../model";
import { contact } from "../model/testing/records";
import { contactsAt } from "./contactList";
import { runNow } from "../model";
import { contactSortKey, sortContacts as sortContactsAgain, sortedHeadSteps, sortKeysSteps } from "./contactSort";
import type { SortDir, SortKey } from "./contactsView";

const ids = (contacts: readonly Contact[]) => contacts.map((c) => c.id);

function sortContacts(contacts: readonly Contact[], key: SortKey, dir: SortDir): Contact[] {
  return contactsAt(contacts, sortContactsAgain(contacts, key, dir).order);
}

describe("contactSortKey", () => {
  it.each([
    { fields: { firstName: "Anna", lastName: "Berg" }, key: "name", expected: "Berg Anna" },
    { fields: { firstName: "Anna", lastName: "" }, key: "name", expected: "Anna" },
    { fields: { firstName: "", lastName: "Berg" }, key: "name", expected: "Berg" },
    { fields: { firstName: " ", lastName: " " }, key: "name", expected: "" },
    { fields: { email: "a@b.de" }, key: "email", expected: "a@b.de" },
    { fields: {}, key: "email", expected: "" },
    { fields: {}, key: "company", expected: "" },
  ] as { fields: Partial<Contact>; key: SortKey; expected: string }[])("$key of $fields is $expected", ({ fields, key, expected }) => {
    expect(contactSortKey(contact("x", fields), key)).toBe(expected);
  });
});

describe("sortContacts", () => {
  const stored = [
    contact("noMail1", { firstName: "Zoe", lastName: "Adler" }),
    contact("ute", { firstName: "Ute", lastName: "Öztürk", email: "ute@x.de", company: "Zebra" }),
    contact("anna", { firstName: "Anna", lastName: "Berg", email: "Anna@x.de" }),
    contact("noMail2", { firstName: "Otto", lastName: "" }),
    contact("bea", { firstName: "Bea", lastName: "Oberg", email: "bea@x.de", company: "Äpfel" }),
    contact("anna2", { firstName: "Anna", lastName: "Berg", email: "anna@x.de" }),
    contact("nobody", { firstName: "", lastName: "" }),
  ];

  it.each([
    // German collation: Ö sorts with O, Ä with A, case follows the letter.
    { key: "name", dir: "asc", order: ["noMail1", "anna", "anna2", "bea", "noMail2", "ute", "nobody"] },
    { key: "name", dir: "desc", order: ["ute", "noMail2", "bea", "anna", "anna2", "noMail1", "nobody"] },
    { key: "email", dir: "asc", order: ["anna2", "anna", "bea", "ute", "noMail1", "noMail2", "nobody"] },
    { key: "email", dir: "desc", order: ["ute", "bea", "anna", "anna2", "noMail1", "noMail2", "nobody"] },
    { key: "company", dir: "asc", order: ["bea", "ute", "noMail1", "anna", "noMail2", "anna2", "nobody"] },
    { key: "company", dir: "desc", order: ["ute", "bea", "noMail1", "anna", "noMail2", "anna2", "nobody"] },
  ] as { key: SortKey; dir: SortDir; order: string[] }[])("by $key $dir", ({ key, dir, order }) => {
    expect(ids(sortContacts(stored, key, dir))).toEqual(order);
  });

  it("keeps equal keys in stored order in both directions and leaves its input alone", () => {
    const twins = [contact("t1", { lastName: "Kurz" }), contact("x", { lastName: "Lang" }), contact("t2", { lastName: "Kurz" })];
    const input = Object.freeze(twins.map((c) => ({ ...c, firstName: "" })));
    expect(ids(sortContacts(input, "name", "asc"))).toEqual(["t1", "t2", "x"]);
    expect(ids(sortContacts(input, "name", "desc"))).toEqual(["x", "t1", "t2"]);
  });

  it("treats texts the collator holds equal as equal keys", () => {
    // "é" written as one code point and as e with a combining accent.
    const input = [contact("composed", { firstName: "", lastName: "Ren\u00e9" }), contact("a", { firstName: "", lastName: "Ahrens" }), contact("decomposed", { firstName: "", lastName: "Rene\u0301" })];
    expect(ids(sortContacts(input, "name", "desc"))).toEqual(["composed", "decomposed", "a"]);
  });
});

describe("sorting again after a change", () => {
  const stored = [contact("b", { lastName: "Berg" }), contact("a", { lastName: "Adler" }), contact("c", { lastName: "Cramer" })];
  const sorted = sortContactsAgain(stored, "name", "asc");

  it("keeps the order when no contact's key changed", () => {
    const archived = stored.map((c) => (c.id === "a" ? { ...c, archived: true } : c));
    expect(sortContactsAgain(archived, "name", "asc", sorted).order).toBe(sorted.order);
  });

  it.each([
    ["a key changed", stored.map((c) => (c.id === "a" ? { ...c, lastName: "Zander" } : c)), "name", "asc", ["b", "c", "a"]],
    ["a contact moved", [stored[1], stored[0], stored[2]], "name", "asc", ["a", "b", "c"]],
    ["the direction changed", stored, "name", "desc", ["c", "b", "a"]],
    ["the column changed", stored, "email", "asc", ["b", "a", "c"]],
  ] as [string, Contact[], SortKey, SortDir, string[]][])("sorts anew when %s", (_, contacts, key, dir, order) => {
    const again = sortContactsAgain(contacts, key, dir, sorted);
    expect(ids(contactsAt(contacts, again.order))).toEqual(order);
  });
});

describe("the head of an order", () => {
  // Empty keys, keys the collator holds equal, repeated keys and umlauts.
  const texts = ["", "Ärger", "arger", "Rene\u0301", "Ren\u00e9", "Zander", "Berg", "berg", "Öl", "Ol", "Adler", "Mann"];
  let seed = 11;
  const pick = () => (seed = (seed * 16807) % 2147483647) % texts.length;
  const stored = Array.from({ length: 3000 }, (_, i) => contact(`c${i}`, { firstName: "", lastName: texts[pick()], company: texts[pick()] }));

  it.each([
    ["name", "asc", 400],
    ["name", "desc", 400],
    ["company", "asc", 25],
    ["company", "desc", 2999],
  ] as [SortKey, SortDir, number][])("by %s, %s, is the whole order's first %i, the rest in stored order", (key, dir, count) => {
    const keys = runNow(sortKeysSteps(stored, key));
    const { order, head } = runNow(sortedHeadSteps(stored, key, dir, keys, count));
    const whole = sortContactsAgain(stored, key, dir).order;
    expect(head).toBe(count);
    expect([...order.subarray(0, count)]).toEqual([...whole.subarray(0, count)]);
    const rest = [...order.subarray(count)];
    expect(rest).toEqual([...rest].sort((a, b) => a - b));
    expect(new Set(order).size).toBe(stored.length);
  });
});
