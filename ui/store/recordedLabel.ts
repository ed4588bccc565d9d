import { useHistoryStore } from "../history";

/** Runs a store action and gives the label of the change it recorded in the
 * history ("„Carla Weiß“ angelegt"), or null when it recorded none (it
 * changed nothing, or the history could not take it). */
export function recordedLabel(run: () => void): string | null {
  const before = useHistoryStore.getState().entries[0];
  run();
  const after = useHistoryStore.getState().entries[0];
  return after !== undefined && after !== before ? after.label : null;
}
