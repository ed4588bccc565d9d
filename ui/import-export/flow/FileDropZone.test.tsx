// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, createEvent, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { DropHost } from "../../bridge/testing/dropHost";
import type { ImportFile } from "../import";
import { FileDropZone } from "./FileDropZone";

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

function renderZone(disabled = false) {
  const onFiles = vi.fn();
  const onPick = vi.fn();
  render(<FileDropZone onFiles={onFiles} onPick={onPick} disabled={disabled} />);
  return { onFiles, onPick, zone: screen.getByRole("button") };
}

const list = [new File(["a"], "a.csv"), new File(["b"], "b.txt")];

/** Fires a drag event and tells whether its default was cancelled. */
function drag(zone: HTMLElement, type: "dragEnter" | "dragOver" | "drop", files: File[] = []) {
  const dataTransfer = { files, types: ["Files"], dropEffect: "none" };
  const event = createEvent[type](zone, { dataTransfer });
  fireEvent(zone, event);
  return { cancelled: event.defaultPrevented, dataTransfer };
}

describe("FileDropZone", () => {
  it("hands every dropped file over, of any type, and shows the hover look only while dragging", () => {
    const { zone, onFiles } = renderZone();
    expect(zone.textContent).toContain("Excel- oder CSV-Dateien hierher ziehen");
    expect(zone.textContent).toContain("Mehrere auf einmal gehen auch — oder hier klicken und suchen.");

    expect(drag(zone, "dragEnter").cancelled).toBe(true);
    expect(zone.textContent).toContain("Jetzt loslassen");
    fireEvent.dragLeave(zone);
    expect(zone.textContent).toContain("hierher ziehen");

    const over = drag(zone, "dragOver");
    expect(over.cancelled).toBe(true);
    expect(over.dataTransfer.dropEffect).toBe("copy");
    expect(drag(zone, "drop", list).cancelled).toBe(true);
    expect(onFiles).toHaveBeenCalledWith(list);
    expect(zone.textContent).toContain("hierher ziehen");
  });

  it("calls nothing for a drop without files", () => {
    const { zone, onFiles } = renderZone();
    drag(zone, "drop");
    expect(onFiles).not.toHaveBeenCalled();
  });

  it("opens the chooser on a click", () => {
    const { zone, onPick } = renderZone();
    fireEvent.click(zone);
    expect(onPick).toHaveBeenCalledTimes(1);
  });

  it("when disabled, still keeps the browser from opening the files but takes neither drops nor clicks", () => {
    const { zone, onFiles, onPick } = renderZone(true);
    expect(drag(zone, "dragOver").cancelled).toBe(true);
    expect(zone.textContent).toContain("hierher ziehen");
    expect(drag(zone, "drop", list).cancelled).toBe(true);
    fireEvent.click(zone);
    expect(onFiles).not.toHaveBeenCalled();
    expect(onPick).not.toHaveBeenCalled();
  });
});

describe("FileDropZone with files the host captured", () => {
  /** Lets the host drop files at a point where the page's hit test finds
   * `under` on top (and the rest of the stack beneath it). */
  function dropOn(under: Element | null, files: { name: string; text: string }[], beneath: Element[] = []) {
    document.elementsFromPoint = vi.fn(() => (under === null ? [] : [under, ...beneath]));
    act(() => host.drop(40, 60, files));
  }

  function layer(attributes: Record<string, string> = {}) {
    const element = document.createElement("div");
    for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
    document.body.append(element);
    return element;
  }

  async function renderListening(disabled = false) {
    const rendered = renderZone(disabled);
    await waitFor(() => expect(host.listening.size).toBe(1));
    return rendered;
  }

  it("takes files let go over the zone, with their bytes", async () => {
    const { zone, onFiles } = await renderListening();
    dropOn(zone.querySelector("span"), [
      { name: "Kontakte.csv", text: "Vorname\nAnna\n" },
      { name: "Notiz.txt", text: "x" },
    ]);
    expect(document.elementsFromPoint).toHaveBeenCalledWith(40, 60);
    expect(onFiles).toHaveBeenCalledTimes(1);
    const files = onFiles.mock.calls[0][0] as ImportFile[];
    expect(files.map((file) => file.name)).toEqual(["Kontakte.csv", "Notiz.txt"]);
    expect(new TextDecoder().decode(await files[0].arrayBuffer())).toBe("Vorname\nAnna\n");
  });

  it("takes files let go on the tour's layers where they show the zone", async () => {
    const { zone, onFiles } = await renderListening();
    const tour = layer({ "data-drop-through": "" });
    const catcher = layer({ "data-drop-through": "" });
    dropOn(catcher, [{ name: "a.csv", text: "a" }], [tour, zone, document.body]);
    expect(onFiles).toHaveBeenCalledTimes(1);

    // The card of a step that asks for files, over the zone or beside it.
    const card = layer({ "data-drop-onto-zone": "" });
    card.append(document.createElement("p"));
    dropOn(card.firstElementChild, [{ name: "b.csv", text: "b" }], [card, tour, document.body]);
    expect(onFiles).toHaveBeenCalledTimes(2);
  });

  it("ignores files let go elsewhere, on a layer over the zone, off the page or while disabled", async () => {
    const elsewhere = layer();
    const tour = layer({ "data-drop-through": "" });
    const { zone, onFiles } = await renderListening();
    dropOn(elsewhere, [{ name: "a.csv", text: "a" }]);
    dropOn(layer(), [{ name: "a.csv", text: "a" }], [zone]);
    dropOn(layer(), [{ name: "a.csv", text: "a" }], [tour, zone]);
    dropOn(null, [{ name: "a.csv", text: "a" }]);
    expect(onFiles).not.toHaveBeenCalled();
    elsewhere.remove();
    cleanup();

    const disabled = await renderListening(true);
    dropOn(disabled.zone, [{ name: "a.csv", text: "a" }]);
    expect(disabled.onFiles).not.toHaveBeenCalled();
  });

  it("switches the hover look off when the host reports the drop", async () => {
    const { zone, onFiles } = await renderListening();
    drag(zone, "dragEnter");
    expect(zone.textContent).toContain("Jetzt loslassen");
    dropOn(zone, [{ name: "a.csv", text: "a" }]);
    expect(zone.textContent).toContain("hierher ziehen");
    expect(onFiles).toHaveBeenCalledTimes(1);
  });

  it("ends its subscription when it goes", async () => {
    await renderListening();
    cleanup();
    await waitFor(() => expect(host.listening.size).toBe(0));
  });
});
