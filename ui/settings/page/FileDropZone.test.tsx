// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, createEvent, fireEvent, render, screen } from "@testing-library/react";
import { FileDropZone } from "./FileDropZone";

afterEach(cleanup);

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
