import { describe, expect, it } from "vitest";
import { mailboxTexts, parseMailbox, type Mailbox } from "./mailbox";

describe("parseMailbox", () => {
  it.each<[string, Mailbox]>([
    ["Anna Berg <anna.berg@example.de>", { address: "anna.berg@example.de", name: "Anna Berg" }],
    ["Anna Berg<anna.berg@example.de>", { address: "anna.berg@example.de", name: "Anna Berg" }],
    ['"Berg, Anna" <anna.berg@example.de>', { address: "anna.berg@example.de", name: "Berg, Anna" }],
    ["<anna.berg@example.de>", { address: "anna.berg@example.de" }],
    ["Anna Berg <mailto:anna.berg@example.de>", { address: "anna.berg@example.de", name: "Anna Berg" }],
    ["anna.berg@example.de (Anna Berg)", { address: "anna.berg@example.de", name: "Anna Berg" }],
    ["mailto:anna.berg@example.de", { address: "anna.berg@example.de" }],
    ["anna.berg@example.de <anna.berg@example.de>", { address: "anna.berg@example.de" }],
    ["anna.berg@example.de", { address: "anna.berg@example.de" }],
    ["Anna <kein Postfach>", { address: "Anna <kein Postfach>" }],
    ["bei Anna fragen", { address: "bei Anna fragen" }],
  ])("%j → %j", (text, mailbox) => {
    expect(parseMailbox(text)).toEqual(mailbox);
  });
});

describe("mailboxTexts", () => {
  it.each<[string, string[]]>([
    ["anna@example.de; ben@example.de", ["anna@example.de", "ben@example.de"]],
    ["Anna <anna@example.de>, Ben <ben@example.de>", ["Anna <anna@example.de>", "Ben <ben@example.de>"]],
    ["anna@example.de;", ["anna@example.de"]],
    ["Berg, Anna <anna@example.de>", ["Berg, Anna <anna@example.de>"]],
    ['"Berg, Anna" <anna@example.de>', ['"Berg, Anna" <anna@example.de>']],
    ["anna@example.de", ["anna@example.de"]],
  ])("%j → %j", (text, texts) => {
    expect(mailboxTexts(text)).toEqual(texts);
  });
});
