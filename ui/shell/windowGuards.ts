import { beforeLeaveGlobal } from "../bridge/pageGlobals";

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
 * A page that goes away cannot wait for the save's calls; the host holds
 * every navigation that leaves the page until the page has written it (see
 * `installLeaveSave`), and this starts the write for whatever else ends it. */
export function installHiddenSave(page: Document, flushSave: () => Promise<boolean>): void {
  page.addEventListener("visibilitychange", () => {
    if (page.visibilityState === "hidden") void flushSave();
  });
  page.defaultView?.addEventListener("pagehide", () => void flushSave());
}

/** The function the host calls before it lets a navigation that leaves the
 * page go ahead (a reload, another address of the app, history.go(0)). The
 * navigation waits until the promise settles, and goes ahead only when it
 * resolves to true: the pending save is on disk. With false (the save
 * failed) the page stays, with its save-error banner and the retry. */
export function installLeaveSave(target: Window, flushSave: () => Promise<boolean>): void {
  Object.defineProperty(target, beforeLeaveGlobal, {
    value: () => flushSave(),
    configurable: false,
    enumerable: false,
    writable: false,
  });
}
