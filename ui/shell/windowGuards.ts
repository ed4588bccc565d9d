/** Keeps files dragged onto the window from being opened by the web view.
 * The settings page's drop zone handles its own drops; drags that carry no
 * files (text, links) are left alone. */
export function installDropGuard(target: Window): void {
  const ignoreFiles = (event: DragEvent) => {
    const types = event.dataTransfer?.types;
    if (types && Array.from(types).includes("Files")) event.preventDefault();
  };
  target.addEventListener("dragover", ignoreFiles);
  target.addEventListener("drop", ignoreFiles);
}

/** Writes the pending save whenever the page becomes hidden or goes away.
 * A page that goes away cannot wait for the save's calls; the host holds a
 * reload until the page has written it (see `installReloadSave`), and this
 * starts the write at least for every other way of leaving. */
export function installHiddenSave(page: Document, flushSave: () => Promise<boolean>): void {
  page.addEventListener("visibilitychange", () => {
    if (page.visibilityState === "hidden") void flushSave();
  });
  page.defaultView?.addEventListener("pagehide", () => void flushSave());
}

/** The function the host calls before it lets a reload of the page go
 * ahead; the reload waits until the promise settles. */
export const beforeReloadFunction = "__pellavoBeforeReload";

export function installReloadSave(target: Window, flushSave: () => Promise<boolean>): void {
  Object.defineProperty(target, beforeReloadFunction, {
    value: () => flushSave(),
    configurable: false,
    enumerable: false,
    writable: false,
  });
}
