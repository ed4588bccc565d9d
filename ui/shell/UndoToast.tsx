import { useEffect, useId, useLayoutEffect, useState } from "react";
import { Undo2 } from "lucide-react";
import { undoWindowMs, useDataStore, type UndoSlot } from "../store";
import { CloseButton, LiveRegion } from "./kit";
import { shortcutCaps, shortcutsById } from "./shortcuts";
import { undoLastChange } from "./undoLastChange";

const tickMs = 100;

/** The slot's remaining share of its time, counted down every 100 ms; a
 * slot whose time is up is dismissed. */
function useCountdown(slot: UndoSlot | null): number {
  const [fraction, setFraction] = useState(() => (slot === null ? 0 : (slot.expiresAt - Date.now()) / undoWindowMs));
  // A layout effect, so that a new slot never shows the old slot's bar.
  useLayoutEffect(() => {
    if (slot === null) return;
    const tick = (): boolean => {
      const remaining = slot.expiresAt - Date.now();
      if (remaining <= 0) {
        useDataStore.getState().dismissUndo();
        return false;
      }
      setFraction(remaining / undoWindowMs);
      return true;
    };
    if (!tick()) return;
    const timer = setInterval(() => {
      if (!tick()) clearInterval(timer);
    }, tickMs);
    return () => clearInterval(timer);
  }, [slot]);
  return fraction;
}

/** The name of the toast's landmark: the shortcuts dialog's line for the
 * undo key, so that what the dialog names can be found by it. */
export const undoRegionName = shortcutsById.get("undo")?.label ?? "";

function UndoOffer({ slot, fraction }: { slot: UndoSlot; fraction: number }) {
  const dismissUndo = useDataStore((state) => state.dismissUndo);
  const keyId = useId();
  return (
    <section aria-label={undoRegionName}>
      <div
        role="status"
        className="fixed bottom-5 left-1/2 z-40 w-[22rem] -translate-x-1/2 overflow-hidden rounded-2xl bg-slate-900 text-white shadow-2xl"
      >
        <div className="flex items-center gap-3 py-3 pl-4 pr-2">
          <span className="min-w-0 flex-1 text-sm">{slot.label}</span>
          <span id={keyId} hidden>
            {`Tastenkürzel: ${shortcutCaps("undo").join("+")}`}
          </span>
          <button
            type="button"
            aria-describedby={keyId}
            onClick={undoLastChange}
            className="inline-flex h-8 shrink-0 items-center gap-1.5 rounded-lg bg-white/10 px-3 text-xs font-semibold transition-colors duration-200 ease-brand hover:bg-white/20"
          >
            <Undo2 size={14} aria-hidden="true" />
            Rückgängig
          </button>
          <CloseButton
            label="Ausblenden"
            onClick={dismissUndo}
            iconSize={16}
            className="h-8 w-8 rounded-lg text-white/60 transition-colors duration-200 ease-brand hover:bg-white/10 hover:text-white"
          />
        </div>
        <div
          data-testid="undo-countdown"
          className="absolute bottom-0 left-0 h-0.5 bg-indigo-500 transition-[width] duration-100 ease-linear"
          style={{ width: `${Math.max(0, fraction) * 100}%` }}
        />
      </div>
    </section>
  );
}

/** The slot to show: a new one a frame after it came, once the focus that
 * the same change moved (a removed row's, a left page's) has landed and been
 * read out, since a moved focus cuts off what a screen reader is saying. */
function useSettledSlot(slot: UndoSlot | null): UndoSlot | null {
  const [shown, setShown] = useState<UndoSlot | null>(null);
  useEffect(() => {
    if (slot === null) {
      setShown(null);
      return;
    }
    const frame = requestAnimationFrame(() => setShown(slot));
    return () => cancelAnimationFrame(frame);
  }, [slot]);
  return slot === null ? null : shown;
}

/** The offer to take back the last destructive change, for 15 seconds. It
 * comes into a live region that is in the page before it, so that screen
 * readers announce it; it is a landmark of its own, named like the undo
 * key's line in the shortcuts dialog, for a screen reader to go to. */
export function UndoToast() {
  const slot = useDataStore((state) => state.undo);
  const fraction = useCountdown(slot);
  const shown = useSettledSlot(slot);
  return <LiveRegion kind="polite">{shown ? <UndoOffer slot={shown} fraction={fraction} /> : null}</LiveRegion>;
}
