import { useDataStore } from "../store";
import { announce } from "./kit";

/** Takes back the change the undo slot offers and says so; false when
 * there is none to take back. */
export function undoLastChange(): boolean {
  const data = useDataStore.getState();
  const slot = data.undo;
  if (!slot) return false;
  data.performUndo();
  announce(`Rückgängig gemacht: ${slot.label}`);
  return true;
}
