import { describe, expect, it } from "vitest";
import { contact, database, group } from "../../model/testing/records";
import { exportedReport, restoredReport } from "./backupReports";

describe("the backup reports", () => {
  it("count an export in plural words whatever the numbers", () => {
    expect(exportedReport(database({ contacts: [contact("a")] }))).toEqual({
      title: "Backup gespeichert",
      lines: [
        "1 Kontakte, 0 Gruppen, 0 Events gesichert.",
        "Die Datei kann nur Pellavo wieder einlesen. Zum Zurückholen: „Backup wiederherstellen“.",
        "Profilbilder sind nicht dabei — die liegen als eigene Dateien im Datenordner.",
      ],
      problems: [],
    });
  });

  const counts = (repaired: number, dropped: number, tagsConverted: number) => ({ repaired, dropped, unreadableBirthdays: 0, tagsConverted });
  it.each([
    [counts(0, 0, 0), []],
    [counts(2, 1, 0), ["Dabei korrigiert: 2 Datensätze repariert, 1 unlesbarer Eintrag entfernt."]],
    [counts(0, 0, 4), ["Die Sicherung stammt aus der Zeit der Schlagworte: 4 davon sind zu Gruppen geworden."]],
    [
      counts(1, 0, 1),
      ["Dabei korrigiert: 1 Datensatz repariert.", "Die Sicherung stammt aus der Zeit der Schlagworte: 1 davon sind zu Gruppen geworden."],
    ],
  ])("tell a restore with the repair %j", (report, extra) => {
    const db = database({ contacts: [contact("a"), contact("b")], groups: [group("g", "Chor")] });
    expect(restoredReport(db, report)).toEqual({
      title: "Backup eingespielt",
      lines: ["Backup wiederhergestellt: 2 Kontakte, 1 Gruppen, 0 Events.", ...extra],
      problems: [],
    });
  });
});
