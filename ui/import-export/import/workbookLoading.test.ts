import { afterEach, describe, expect, it, vi } from "vitest";
import { importFile, workbookBytes } from "./testing/fixtures";

describe("loading the workbook library", () => {
  afterEach(() => {
    vi.doUnmock("xlsx");
    vi.resetModules();
  });

  it("turns a failed load into an error result and tries again on the next workbook", async () => {
    const bytes = workbookBytes([["Liste", [["Vorname", "Nachname"], ["Anna", "Meier"]]]]);
    vi.resetModules();
    vi.doMock("xlsx", () => {
      throw new Error("Das Modul konnte nicht geladen werden.");
    });
    const { readImportFile } = await import("./importFile");
    const failed = await readImportFile(importFile("liste.xlsx", bytes));
    expect(failed).toMatchObject({ kind: "error", message: expect.stringMatching(/./) });

    vi.doUnmock("xlsx");
    const retried = await readImportFile(importFile("liste.xlsx", bytes));
    expect(retried).toMatchObject({ kind: "excel", sheets: [{ name: "Liste" }] });
  });
});
