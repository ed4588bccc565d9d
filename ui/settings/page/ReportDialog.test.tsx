// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { cleanup, render, screen, within } from "@testing-library/react";
import { ReportDialog } from "./ReportDialog";

afterEach(cleanup);

describe("ReportDialog", () => {
  it("is described by its lines and notes, and first focused on OK", () => {
    render(
      <ReportDialog
        report={{ title: "Import abgeschlossen", lines: ["1 Kontakt neu angelegt.", "2 Zeilen übersprungen."], problems: ["Zeile 3: leer"] }}
        onClose={() => {}}
      />,
    );
    const dialog = screen.getByRole("dialog", { name: "Import abgeschlossen" });
    const description = document.getElementById(dialog.getAttribute("aria-describedby")!)?.textContent;
    expect(description).toContain("1 Kontakt neu angelegt.");
    expect(description).toContain("2 Zeilen übersprungen.");
    expect(description).toContain("Zeile 3: leer");
    expect(document.activeElement).toBe(within(dialog).getByRole("button", { name: "OK" }));
  });
});
