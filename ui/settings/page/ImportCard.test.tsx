// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { DropHost } from "../../bridge/testing/dropHost";
import type { ImportFile, ImportStatus } from "../../import-export";
import { ImportCard, importStatusText } from "./ImportCard";

let host: DropHost;
let uninstall: () => void;
beforeEach(() => {
  host = new DropHost();
  uninstall = host.install();
});
afterEach(() => {
  cleanup();
  uninstall();
  Reflect.deleteProperty(document, "elementsFromPoint");
});

async function renderCard(status: ImportStatus | null = null) {
  const onFiles = vi.fn<(files: ImportFile[]) => void>();
  const view = render(<ImportCard status={status} onFiles={onFiles} />);
  await waitFor(() => expect(host.listening.size).toBe(1));
  const zone = screen.getByText("Excel- oder CSV-Dateien hierher ziehen").closest("button")!;
  return { onFiles, zone, view };
}

describe("ImportCard", () => {
  it("starts the import with files dropped from the desktop onto its zone", async () => {
    const { onFiles, zone } = await renderCard();
    document.elementsFromPoint = () => [zone];
    act(() => host.drop(10, 20, [{ name: "Adressbuch.csv", text: "Name\nAnna\n" }]));
    expect(onFiles).toHaveBeenCalledTimes(1);
    const [file] = onFiles.mock.calls[0][0];
    expect(file.name).toBe("Adressbuch.csv");
    expect(new TextDecoder().decode(await file.arrayBuffer())).toBe("Name\nAnna\n");
  });

  it("leaves files dropped on its button or title alone", async () => {
    const { onFiles } = await renderCard();
    for (const text of ["Datei auswählen", "Liste importieren"]) {
      const target = screen.getByText(text);
      document.elementsFromPoint = () => [target];
      act(() => host.drop(10, 20, [{ name: "a.csv", text: "a" }]));
    }
    expect(onFiles).not.toHaveBeenCalled();
  });

  it("takes no drop while an import runs, and says how far it got", async () => {
    const { onFiles, zone } = await renderCard({ step: "reading", rows: 12_345 });
    document.elementsFromPoint = () => [zone];
    act(() => host.drop(10, 20, [{ name: "a.csv", text: "a" }]));
    expect(onFiles).not.toHaveBeenCalled();
    expect(screen.getByRole("status").textContent).toBe("Liste wird gelesen … 12.345 Zeilen");
    expect((screen.getByRole("button", { name: /Datei auswählen/ }) as HTMLButtonElement).disabled).toBe(true);
  });

  it("still takes chosen files", async () => {
    const { onFiles, view } = await renderCard();
    const input = view.container.querySelector<HTMLInputElement>("input[type=file]")!;
    const chosen = new File(["a"], "a.csv");
    fireEvent.change(input, { target: { files: [chosen] } });
    expect(onFiles).toHaveBeenCalledWith([chosen]);
  });
});

describe("importStatusText", () => {
  it.each<[ImportStatus, string]>([
    [{ step: "reading", rows: 0 }, "Liste wird gelesen …"],
    [{ step: "reading", rows: 1 }, "Liste wird gelesen … 1 Zeile"],
    [{ step: "reading", rows: 50_000 }, "Liste wird gelesen … 50.000 Zeilen"],
    [{ step: "planning" }, "Kontakte werden abgeglichen …"],
  ])("%j reads %j", (status, text) => {
    expect(importStatusText(status)).toBe(text);
  });
});
