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

/** Writes the pending save whenever the page becomes hidden. */
export function installHiddenSave(page: Document, flushSave: () => Promise<boolean>): void {
  page.addEventListener("visibilitychange", () => {
    if (page.visibilityState === "hidden") void flushSave();
  });
}
