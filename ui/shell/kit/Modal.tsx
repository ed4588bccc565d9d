import { useId, useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from "react";
import { createPortal } from "react-dom";
import { CloseButton } from "./CloseButton";
import { focusableSelector, keepTabInside } from "./focusTrap";
import { rescueFocusSoon } from "./focusRescue";
import { aboveTourLayerZ, modalLayerZ } from "./layers";

export const modalWidths = {
  md: "max-w-xl",
  sm: "max-w-md",
  lg: "max-w-3xl",
  xl: "max-w-5xl",
} as const;

export type ModalSize = keyof typeof modalWidths;

export interface ModalProps {
  open: boolean;
  onClose: () => void;
  title?: ReactNode;
  children?: ReactNode;
  size?: ModalSize;
  footer?: ReactNode;
  dismissible?: boolean;
  stretch?: boolean;
  /** Above the guided tour's layers, for a dialog that an action inside the
   * tour opens. */
  aboveTour?: boolean;
  /** "alertdialog" for a question about a destructive step. */
  role?: "dialog" | "alertdialog";
  /** The id of the element that explains the dialog. */
  describedBy?: string;
  /** The element that takes the focus first, in place of the first one. */
  initialFocus?: RefObject<HTMLElement | null>;
}

/** Renders nothing while closed, so a dialog's content starts afresh at every
 * opening. */
export function Modal(props: ModalProps) {
  if (!props.open) return null;
  return <OpenModal {...props} />;
}

function OpenModal({
  onClose,
  title,
  children,
  size = "md",
  footer,
  dismissible = true,
  stretch = false,
  aboveTour = false,
  role = "dialog",
  describedBy,
  initialFocus: askedFirst,
}: ModalProps) {
  const titleId = useId();
  const hasTitle = Boolean(title);
  const panelRef = useRef<HTMLDivElement>(null);
  // Read while rendering, before any child with autoFocus has taken the focus.
  const [opener] = useState(() => document.activeElement);
  // Chosen once per opening, so that running the effect twice (strict mode)
  // lands on the same element.
  const initialFocus = useRef<HTMLElement | null>(null);

  const latest = useRef({ onClose, dismissible });
  latest.current = { onClose, dismissible };

  useLayoutEffect(() => {
    const panel = panelRef.current;
    if (!panel) return;

    if (!initialFocus.current) {
      const active = document.activeElement;
      // A form that focuses one of its own fields keeps that field.
      initialFocus.current =
        active instanceof HTMLElement && active !== panel && panel.contains(active)
          ? active
          : (askedFirst?.current ?? panel.querySelector<HTMLElement>(focusableSelector) ?? panel);
    }
    initialFocus.current.focus();

    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape") {
        if (latest.current.dismissible) latest.current.onClose();
        return;
      }
      keepTabInside(panel, event);
    };
    document.addEventListener("keydown", onKeyDown);

    const body = document.body;
    const previousOverflow = body.style.overflow;
    body.style.overflow = "hidden";

    return () => {
      document.removeEventListener("keydown", onKeyDown);
      body.style.overflow = previousOverflow;
      if (opener instanceof HTMLElement && opener.isConnected) opener.focus();
      // An opener that went with the dialog's action (the bar of a cleared
      // selection) hands the focus to the page's list, not to the body.
      rescueFocusSoon({ lost: opener });
    };
  }, [opener, askedFirst]);

  return createPortal(
    <div
      className={`fixed inset-0 flex items-center justify-center p-4 ${aboveTour ? aboveTourLayerZ : modalLayerZ}`}
      data-above-tour={aboveTour ? "" : undefined}
    >
      <div
        aria-hidden="true"
        className="absolute inset-0 animate-fade-in bg-slate-900/30 backdrop-blur-sm"
        onClick={() => {
          if (dismissible) onClose();
        }}
      />
      <div
        ref={panelRef}
        role={role}
        aria-modal="true"
        aria-labelledby={hasTitle ? titleId : undefined}
        aria-describedby={describedBy}
        tabIndex={-1}
        className={[
          "relative flex w-full animate-fade-up flex-col rounded-3xl bg-white shadow-2xl ring-1 ring-slate-900/5 outline-none",
          "focus-visible:ring-1 focus-visible:ring-slate-900/5 focus-visible:ring-offset-0",
          stretch ? "h-[90vh]" : "max-h-[90vh]",
          modalWidths[size],
        ].join(" ")}
      >
        {hasTitle && (
          <div className="flex items-center justify-between gap-4 border-b border-edge-soft px-6 py-4">
            <h2 id={titleId} className="font-display text-base font-semibold tracking-tight text-slate-900">
              {title}
            </h2>
            {dismissible && (
              <CloseButton
                label="Schließen"
                onClick={onClose}
                iconSize={18}
                className="-mr-1.5 h-8 w-8 rounded-lg text-slate-400 transition-colors duration-200 ease-brand hover:bg-slate-900/5 hover:text-slate-700"
              />
            )}
          </div>
        )}
        <div className="min-h-0 flex-1 overflow-y-auto px-6 py-5">{children}</div>
        {footer != null && (
          <div className="flex items-center justify-end gap-2 rounded-b-3xl border-t border-edge-soft bg-canvas px-6 py-3.5">
            {footer}
          </div>
        )}
      </div>
    </div>,
    document.body,
  );
}
