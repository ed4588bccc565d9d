import { useId, useLayoutEffect, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { ArrowLeft, ArrowRight, Lightbulb, X } from "lucide-react";
import { Button, joinClasses, tourLayerZ } from "../../shell/kit";
import type { TourStep } from "../tour-steps";
import {
  centredCardPosition,
  cardWidth,
  placeClearOfZone,
  spotlightPadding,
  type PlacementClearOfZone,
  unmeasuredCardSize,
  viewportMargin,
  type Size,
  type TargetRect,
} from "./cardPlacement";
import { useDialogFocus } from "./useDialogFocus";
import { scrollUpRoomOf, useRoomBelowZone } from "./useRoomBelowZone";
import { useViewportSize } from "./useViewportSize";

export interface TourCardProps {
  step: TourStep;
  index: number;
  total: number;
  /** The target's rectangle in window coordinates; none centres the card. */
  rect: TargetRect | null;
  onNext: () => void;
  onBack: () => void;
  onSkip: () => void;
}

const moveTransition = "transition-all duration-300 ease-out";

/** Keeps the card's own size, measured after layout and on every change of
 * it; a change below 1 px is ignored. Measuring starts afresh per step. */
function useMeasuredSize(element: HTMLElement | null, stepKey: number): Size {
  const [size, setSize] = useState<Size>(unmeasuredCardSize);
  useLayoutEffect(() => {
    if (!element) return;
    const measure = () => {
      const width = element.offsetWidth;
      const height = element.offsetHeight;
      if (width <= 0 && height <= 0) return;
      setSize((previous) =>
        Math.abs(previous.width - width) >= 1 || Math.abs(previous.height - height) >= 1 ? { width, height } : previous,
      );
    };
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [element, stepKey]);
  return size;
}

function Spotlight({ rect }: { rect: TargetRect }) {
  const box = {
    top: rect.top - spotlightPadding,
    left: rect.left - spotlightPadding,
    width: rect.width + 2 * spotlightPadding,
    height: rect.height + 2 * spotlightPadding,
  };
  return (
    <>
      <div
        aria-hidden="true"
        data-testid="tour-spotlight"
        className={joinClasses("pointer-events-none fixed rounded-[16px] ring-2 ring-white", moveTransition)}
        style={{ ...box, boxShadow: "0 0 0 9999px rgba(15, 23, 42, 0.62)" }}
      />
      <div
        aria-hidden="true"
        className={joinClasses("pointer-events-none fixed animate-tour-pulse rounded-[16px] ring-[3px] ring-indigo-500", moveTransition)}
        style={box}
      />
    </>
  );
}

function ProgressDots({ index, total }: { index: number; total: number }) {
  return (
    <div aria-hidden="true" className="flex items-center gap-1">
      {Array.from({ length: total }, (_, dot) => (
        <span
          key={dot}
          className={joinClasses(
            "h-1.5 rounded-full transition-all duration-300",
            dot === index ? "w-5 bg-indigo-600" : "w-1.5",
            dot < index && "bg-indigo-200",
            dot > index && "bg-slate-200",
          )}
        />
      ))}
    </div>
  );
}

/** The darkened window with the highlighted target, and the card beside it.
 * A layer under everything takes every pointer event, so nothing on the
 * page can be clicked during the tour; files dropped on it reach the drop
 * zone it shows. On a step that asks for files the card leaves the zone
 * free, and files dropped on the card count as dropped on the zone. */
export function TourCard({ step, index, total, rect, onNext, onBack, onSkip }: TourCardProps) {
  const titleId = useId();
  const stepId = useId();
  const bodyId = useId();
  const tipId = useId();
  const cardRef = useRef<HTMLDivElement | null>(null);
  // Measured inside the card, which may be lowered and scroll its content.
  const [content, setContent] = useState<HTMLDivElement | null>(null);
  const size = useMeasuredSize(content, index);
  const viewport = useViewportSize();
  useDialogFocus(cardRef, { lockScroll: false });

  // The card never covers the highlighted target with its ring: beside it,
  // narrowed if need be, else above or below it, the page scrolled to make
  // the room, and only last lowered with its content scrolling.
  const placed: PlacementClearOfZone =
    rect === null
      ? { ...centredCardPosition(size, viewport), width: cardWidth, maxHeight: null, scroll: 0 }
      : placeClearOfZone(rect, rect, step.placement, { width: cardWidth, height: size.height }, viewport, scrollUpRoomOf(step.target));
  useRoomBelowZone(step.target, placed.scroll, index);
  const isLast = index >= total - 1;
  const Icon = step.icon;

  return createPortal(
    <div className={joinClasses("fixed inset-0", tourLayerZ)} data-drop-through="">
      <div data-testid="tour-catcher" className="fixed inset-0" data-drop-through="" />
      {rect ? (
        <Spotlight rect={rect} />
      ) : (
        <div aria-hidden="true" className="pointer-events-none fixed inset-0 animate-fade-in bg-slate-900/55 backdrop-blur-[2px]" />
      )}
      <div
        ref={cardRef}
        role="dialog"
        aria-labelledby={titleId}
        aria-describedby={`${stepId} ${bodyId}${step.tip ? ` ${tipId}` : ""}`}
        tabIndex={-1}
        data-drop-onto-zone={step.dropZone === undefined ? undefined : ""}
        className={joinClasses(
          "fixed overflow-y-auto rounded-3xl bg-white shadow-2xl ring-1 ring-slate-900/5 outline-none",
          "transition-[left,top] duration-300 ease-out",
        )}
        style={{
          left: placed.left,
          top: placed.top,
          width: placed.width,
          maxWidth: `calc(100vw - ${2 * viewportMargin}px)`,
          maxHeight: placed.maxHeight ?? undefined,
        }}
      >
        <div ref={setContent} className="p-5">
          <div key={index} className="animate-fade-in">
            <div className="flex items-start gap-3">
              <span
                className={joinClasses(
                  "flex h-10 w-10 shrink-0 items-center justify-center rounded-xl",
                  step.emphasis ? "bg-amber-100 text-amber-600" : "bg-brand-tint text-brand",
                )}
              >
                <Icon size={20} aria-hidden="true" />
              </span>
              <div className="min-w-0 flex-1">
                <div className="flex flex-wrap items-center gap-2">
                  <span id={stepId} className="text-[11px] font-semibold uppercase tracking-wider text-slate-400">
                    Schritt {index + 1} von {total}
                  </span>
                  {step.emphasis && (
                    <span className="rounded-full bg-amber-100 px-2 py-0.5 text-[11px] font-semibold text-amber-700">Das Wichtigste</span>
                  )}
                </div>
                <h2 id={titleId} className="mt-0.5 font-display text-lg font-semibold tracking-tight text-slate-900">
                  {step.title}
                </h2>
              </div>
              <button
                type="button"
                title="Rundgang beenden"
                aria-label="Rundgang beenden"
                onClick={onSkip}
                className="-mr-1 -mt-1 inline-flex h-8 w-8 shrink-0 items-center justify-center rounded-lg text-slate-400 transition-colors duration-200 hover:bg-slate-900/5 hover:text-slate-700"
              >
                <X size={18} aria-hidden="true" />
              </button>
            </div>
            <p id={bodyId} className="mt-3 text-sm leading-relaxed text-slate-600">
              {step.body}
            </p>
            {step.tip && (
              <div className="mt-3 flex items-start gap-2 rounded-xl bg-slate-50 p-3 text-sm text-slate-700">
                <Lightbulb size={16} aria-hidden="true" className="mt-0.5 shrink-0 text-amber-500" />
                <p id={tipId}>{step.tip}</p>
              </div>
            )}
          </div>
          <div className="mt-5 flex items-center justify-between gap-3">
            <ProgressDots index={index} total={total} />
            <div className="flex items-center gap-2">
              {index > 0 && (
                <Button variant="ghost" size="sm" onClick={onBack}>
                  <ArrowLeft size={14} aria-hidden="true" />
                  Zurück
                </Button>
              )}
              <Button key={index} size="sm" autoFocus onClick={onNext}>
                {isLast ? (
                  "Fertig"
                ) : (
                  <>
                    Weiter
                    <ArrowRight size={14} aria-hidden="true" />
                  </>
                )}
              </Button>
            </div>
          </div>
        </div>
      </div>
    </div>,
    document.body,
  );
}
