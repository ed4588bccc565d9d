import { useEffect, useRef, useState, type DragEvent } from "react";
import { FileUp } from "lucide-react";
import { onFilesDropped, type FilesDrop } from "../../bridge/droppedFiles";
import type { ImportFile } from "../import";
import { dropOntoZoneAttribute, dropThroughAttribute, joinClasses } from "../../shell/kit";

export interface FileDropZoneProps {
  onFiles: (files: ImportFile[]) => void;
  onPick: () => void;
  disabled?: boolean;
}

/** Hands a drop the host captured to `take` while the zone is mounted. */
function useHostFileDrops(take: (drop: FilesDrop) => void): void {
  const latest = useRef(take);
  latest.current = take;
  useEffect(() => {
    let mounted = true;
    let stop: (() => Promise<void>) | null = null;
    onFilesDropped((drop) => {
      if (mounted) latest.current(drop);
    }).then(
      (unlisten) => {
        if (mounted) stop = unlisten;
        else void unlisten().catch(() => undefined);
      },
      // Without the subscription, the file chooser still imports.
      () => undefined,
    );
    return () => {
      mounted = false;
      void stop?.().catch(() => undefined);
    };
  }, []);
}

/** Whether files let go at the point landed on the zone: the topmost element
 * there, passing over the layers that let drops through (the guided tour's,
 * which show the zone in their highlight), lies in the zone, or on a layer
 * whose drops count as the zone's (the tour's card while its step asks for
 * files). Any other dialog over the zone takes the drop from it. */
function dropLandsOn(zone: HTMLElement, x: number, y: number): boolean {
  for (const element of document.elementsFromPoint(x, y)) {
    if (element.hasAttribute(dropThroughAttribute)) continue;
    return zone.contains(element) || element.closest(`[${dropOntoZoneAttribute}]`) !== null;
  }
  return false;
}

/** One large button that takes files dropped on it and opens the chooser
 * when clicked. It does not filter by type. Files dropped from the desktop
 * arrive through the host, which tells where they were let go: only a drop
 * that landed on the zone counts. */
export function FileDropZone({ onFiles, onPick, disabled = false }: FileDropZoneProps) {
  const [hovering, setHovering] = useState(false);
  const zone = useRef<HTMLButtonElement>(null);

  useHostFileDrops(({ x, y, files }) => {
    setHovering(false);
    if (disabled) return;
    if (zone.current && dropLandsOn(zone.current, x, y)) onFiles(files);
  });

  const onDragOverOrEnter = (event: DragEvent<HTMLButtonElement>, over: boolean): void => {
    event.preventDefault();
    if (over) event.dataTransfer.dropEffect = "copy";
    if (!disabled) setHovering(true);
  };

  const onDrop = (event: DragEvent<HTMLButtonElement>): void => {
    event.preventDefault();
    setHovering(false);
    if (disabled) return;
    const files = Array.from(event.dataTransfer.files);
    if (files.length > 0) onFiles(files);
  };

  const shownHovering = hovering && !disabled;
  return (
    <button
      ref={zone}
      type="button"
      data-drop-zone=""
      disabled={disabled}
      onClick={onPick}
      onDragEnter={(event) => onDragOverOrEnter(event, false)}
      onDragOver={(event) => onDragOverOrEnter(event, true)}
      onDragLeave={() => setHovering(false)}
      onDrop={onDrop}
      className={joinClasses(
        "flex w-full flex-col items-center justify-center gap-2 rounded-2xl border-2 border-dashed px-6 py-8 text-center transition-colors duration-200 ease-brand",
        disabled
          ? "cursor-not-allowed border-slate-200 bg-slate-50 opacity-60"
          : shownHovering
            ? "border-indigo-400 bg-indigo-50/70"
            : "border-slate-200 bg-white hover:border-indigo-300 hover:bg-indigo-50/40",
      )}
    >
      <span className="pointer-events-none flex flex-col items-center gap-2">
        <FileUp size={28} aria-hidden="true" className={shownHovering ? "text-indigo-600" : "text-slate-400"} />
        <span className="text-sm font-semibold text-slate-800">
          {shownHovering ? "Jetzt loslassen" : "Excel- oder CSV-Dateien hierher ziehen"}
        </span>
        <span className="text-xs text-slate-500">Mehrere auf einmal gehen auch — oder hier klicken und suchen.</span>
      </span>
    </button>
  );
}
