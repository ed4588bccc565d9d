import { useRef, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { joinClasses, onboardingDialogZ } from "../../shell/kit";
import { useDialogFocus } from "./useDialogFocus";

interface OnboardingLayerProps {
  /** The id of the heading that names the dialog. */
  labelledBy: string;
  children: ReactNode;
  className?: string;
}

/** A full-window layer with a darkened, blurred backdrop and a centred card
 * that scrolls with the layer when the window is low. Neither the backdrop
 * nor a key closes it: only its own buttons do. */
export function OnboardingLayer({ labelledBy, children, className }: OnboardingLayerProps) {
  const panelRef = useRef<HTMLDivElement>(null);
  useDialogFocus(panelRef, { lockScroll: true });

  return createPortal(
    <div className={joinClasses("fixed inset-0 overflow-y-auto", onboardingDialogZ)}>
      <div aria-hidden="true" className="fixed inset-0 animate-fade-in bg-slate-900/45 backdrop-blur-xl" />
      <div className="relative flex min-h-full items-center justify-center p-4 sm:p-6">
        <div
          ref={panelRef}
          role="dialog"
          aria-modal="true"
          aria-labelledby={labelledBy}
          tabIndex={-1}
          className={joinClasses(
            "relative w-full max-w-2xl animate-pop-in overflow-hidden rounded-3xl bg-white shadow-2xl ring-1 ring-slate-900/5 outline-none",
            className,
          )}
        >
          {children}
        </div>
      </div>
    </div>,
    document.body,
  );
}
