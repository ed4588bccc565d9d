import { describe, expect, it } from "vitest";
import { contact, database, group } from "../../model/testing/records";
import { peekBackup } from "./backupPeek";
import {
  backupDiffText,
  countsText,
  formatBackupDate,
  formatDayMonth,
  olderBackupsText,
  restoreLabel,
  restoredMessage,
  tagsConvertedText,
  unreadableBackupText,
} from "./backupTexts";

describe("peekBackup", () => {
  it("counts the backup's records, archived contacts included, and the contact ids on either side only", () => {
    const backup = database({
      contacts: [contact("a"), contact("b", { archived: true }), contact("c"), contact("c")],
      groups: [group("g", "Familie")],
    });
    const current = database({ contacts: [contact("a"), contact("d"), contact("e"), contact("e")] });
    expect(peekBackup(backup, current, "1 Datensatz repariert", 2)).toEqual({
      contacts: 4,
      groups: 1,
      events: 0,
      goneSince: 2,
      addedSince: 2,
      repairs: "1 Datensatz repariert",
      tagsConverted: 2,
    });
  });

  it("finds no difference when the same contacts stand in both, whatever their fields", () => {
    const peek = peekBackup(database({ contacts: [contact("a", { email: "alt@example.de" })] }), database({ contacts: [contact("a")] }), null, 0);
    expect([peek.goneSince, peek.addedSince]).toEqual([0, 0]);
  });
});

describe("countsText", () => {
  it.each([
    [12, 1, 0, "12 Kontakte · 1 Gruppe · 0 Events"],
    [1, 0, 1, "1 Kontakt · 0 Gruppen · 1 Event"],
    [50000, 2, 3, "50000 Kontakte · 2 Gruppen · 3 Events"],
  ])("%i, %i, %i", (contacts, groups, events, text) => {
    expect(countsText({ contacts, groups, events })).toBe(text);
  });
});

describe("backupDiffText", () => {
  it.each([
    [0, 0, "Genau derselbe Stand wie jetzt."],
    [1, 0, "Enthält 1 Kontakt, den es jetzt nicht mehr gibt."],
    [3, 0, "Enthält 3 Kontakte, die es jetzt nicht mehr gibt."],
    [0, 1, "Enthält 1 Kontakt, der seither dazugekommen ist."],
    [0, 4, "Enthält 4 Kontakte, die seither dazugekommen sind."],
    [2, 1, "Enthält 2 Kontakte, die es jetzt nicht mehr gibt — und 1 Kontakt, der seither dazugekommen ist."],
  ])("%i gone, %i added", (goneSince, addedSince, text) => {
    expect(backupDiffText({ goneSince, addedSince })).toBe(text);
  });
});

describe("the panel's other texts", () => {
  const peek = peekBackup(database({ contacts: [contact("a")] }), database(), null, 0);

  it("writes dates in the two German formats", () => {
    expect(formatBackupDate("2026-12-14")).toBe("Montag, 14. Dezember 2026");
    expect(formatDayMonth("2026-03-01")).toBe("1. März");
  });

  it.each([
    [olderBackupsText(1), "1 älteren Stand anzeigen"],
    [olderBackupsText(7), "7 ältere Stände anzeigen"],
    [unreadableBackupText("Ungültiges Datenformat"), "Diese Sicherung ist nicht lesbar (Ungültiges Datenformat)."],
    [tagsConvertedText(3), "Aus der Zeit der Schlagworte: 3 davon werden beim Wiederherstellen zu Gruppen."],
    [restoreLabel("14. Dezember"), "Sicherung vom 14. Dezember wiederhergestellt"],
    [restoredMessage("14. Dezember", peek), "Stand vom 14. Dezember ist wieder da (1 Kontakt · 0 Gruppen · 0 Events)."],
  ])("%s", (text, expected) => {
    expect(text).toBe(expected);
  });
});
