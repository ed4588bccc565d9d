import type { CloseRequestedEvent } from "../bridge/window";

export const unsavedTitle = "Ungespeicherte Änderungen";
export const unsavedMessage =
  "Die letzten Änderungen konnten nicht auf die Festplatte geschrieben werden. Wenn du jetzt schließt, gehen sie verloren." +
  "\n\n" +
  "Empfehlung: zurück zur App und unter Einstellungen ein Backup exportieren.";
export const closeAnywayLabel = "Trotzdem schließen";
export const backToAppLabel = "Zurück zur App";

/** Asks with the native warning box whether to close despite unsaved
 * changes. The dialog client is loaded only now, as a chunk of its own. */
export async function confirmCloseWithUnsavedChanges(): Promise<boolean> {
  const { message } = await import("../bridge/dialog");
  const answer = await message(unsavedMessage, {
    title: unsavedTitle,
    kind: "warning",
    okLabel: closeAnywayLabel,
    cancelLabel: backToAppLabel,
  });
  return answer === closeAnywayLabel;
}

export interface CloseGuardDeps {
  /** Writes the pending save; false when the last save failed. */
  flushSave: () => Promise<boolean>;
  destroyWindow: () => Promise<void>;
  confirmClose?: () => Promise<boolean>;
}

/** The handler for the window's close requests: write what is pending, ask
 * when that failed, then destroy the window. A request that arrives while an
 * earlier one is still being handled is dropped, so that a double click on
 * the close button neither opens a second box nor closes the window behind
 * the first box's back. */
export function createCloseGuard({
  flushSave,
  destroyWindow,
  confirmClose = confirmCloseWithUnsavedChanges,
}: CloseGuardDeps): (event: CloseRequestedEvent) => void {
  let running = false;

  const mayClose = async (): Promise<boolean> => {
    if (await flushSave()) return true;
    try {
      return await confirmClose();
    } catch (error) {
      console.error("Rückfrage beim Schließen fehlgeschlagen", error);
      return true;
    }
  };

  return (event) => {
    event.preventDefault();
    if (running) return;
    running = true;
    void (async () => {
      try {
        if (await mayClose()) await destroyWindow();
      } finally {
        running = false;
      }
    })();
  };
}
