import { useId, useLayoutEffect, useRef, useState, type RefObject } from "react";
import { createPortal } from "react-dom";
import { ArrowLeft, ArrowRight, Lightbulb, X } from "lucide-react";
import { Button, joinClasses, tourLayerZ } from "../../shell/kit";
import type { TourStep } from "../tour-steps";
import {
  centredTourCard,
  cardWidth,
  fitTourCard,
  spotlightPadding,
  type CardMeasure,
  type TourCardFit,
  unmeasuredCardSize,
  viewportMargin,
  type TargetRect,
} from "./cardPlacement";
import { useDialogFocus } from "./useDialogFocus";
import { pageRoomOf, useRoomBelowZone } from "./useRoomBelowZone";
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

/** Keeps the card's own size, as it stands with its whole text, measured
 * after layout and on every change of it; a change below 1 px is ignored.
 * Measuring starts afresh per step. The text area (`textArea`, holding
 * `text`) is the part that may be lowered, its text scrolling within. */
function useMeasuredCard(
  cardRef: RefObject<HTMLElement | null>,
  textAreaRef: RefObject<HTMLElement | null>,
  textRef: RefObject<HTMLElement | null>,
  stepKey: number,
): CardMeasure {
  const [size, setSize] = useState<CardMeasure>({ ...unmeasuredCardSize, fixedHeight: unmeasuredCardSize.height });
  useLayoutEffect(() => {
    const card = cardRef.current;
    const textArea = textAreaRef.current;
    const text = textRef.current;
    if (!card || !textArea || !text) return;
    const measure = () => {
      const width = card.offsetWidth;
      const fixedHeight = card.offsetHeight - textArea.offsetHeight;
      const height = fixedHeight + text.offsetHeight;
      if (width <= 0 && card.offsetHeight <= 0) return;
      setSize((previous) =>
        Math.abs(previous.width - width) >= 1 || Math.abs(previous.height - height) >= 1 || Math.abs(previous.fixedHeight - fixedHeight) >= 1
          ? { width, height, fixedHeight }
          : previous,
      );
    };
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(card);
    observer.observe(text);
    return () => observer.disconnect();
  }, [cardRef, textAreaRef, textRef, stepKey]);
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
 * zone it shows. The card leaves the highlighted element free, a drop zone
 * in it too, and on a step that asks for files, files dropped on the card
 * count as dropped on the zone. */
export function TourCard({ step, index, total, rect, onNext, onBack, onSkip }: TourCardProps) {
  const titleId = useId();
  const stepId = useId();
  const bodyId = useId();
  const tipId = useId();
  const cardRef = useRef<HTMLDivElement | null>(null);
  const textAreaRef = useRef<HTMLDivElement | null>(null);
  const textRef = useRef<HTMLDivElement | null>(null);
  const size = useMeasuredCard(cardRef, textAreaRef, textRef, index);
  const viewport = useViewportSize();
  useDialogFocus(cardRef, { lockScroll: false });

  // The card never covers the highlighted target with its ring, nor lets
  // the page's header cover it: the page scrolled, else the card moved, and
  // only last its text area lowered, the buttons always in view.
  const card = { ...size, width: cardWidth };
  const placed: TourCardFit =
    rect === null ? centredTourCard(card, viewport) : fitTourCard(rect, step.placement, card, viewport, pageRoomOf(step.target, viewport));
  useRoomBelowZone(step.target, placed.scroll, index);
  const textLowered = placed.textMaxHeight !== null;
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
          "fixed flex flex-col rounded-3xl bg-white p-5 shadow-2xl ring-1 ring-slate-900/5 outline-none",
          "transition-[left,top] duration-300 ease-out",
        )}
        style={{
          left: placed.left,
          top: placed.top,
          width: placed.width,
          maxWidth: `calc(100vw - ${2 * viewportMargin}px)`,
        }}
      >
        <div key={index} className="flex animate-fade-in items-start gap-3">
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
            <h2 id={titleId} className="mt-0.5 font-display text-lg font-semibold tracking-tight text-slate-900 [overflow-wrap:anywhere]">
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
        {/* Lowered only where the window leaves no other room; the text
            then scrolls here, also by keyboard, and the buttons stay. */}
        <div
          ref={textAreaRef}
          data-testid="tour-text"
          tabIndex={textLowered ? 0 : undefined}
          className="mt-3 min-h-0 overflow-y-auto overflow-x-hidden rounded-lg [overflow-wrap:anywhere]"
          style={{ maxHeight: placed.textMaxHeight ?? undefined }}
        >
          <div ref={textRef} key={index} className="animate-fade-in">
            <p id={bodyId} className="text-sm leading-relaxed text-slate-600">
              {step.body}
            </p>
            {step.tip && (
              <div className="mt-3 flex items-start gap-2 rounded-xl bg-slate-50 p-3 text-sm text-slate-700">
                <Lightbulb size={16} aria-hidden="true" className="mt-0.5 shrink-0 text-amber-500" />
                <p id={tipId} className="min-w-0">
                  {step.tip}
                </p>
              </div>
            )}
          </div>
        </div>
        <div className="mt-5 flex shrink-0 flex-wrap items-center justify-between gap-x-2 gap-y-3">
          <ProgressDots index={index} total={total} />
          <div className="ml-auto flex items-center gap-2">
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
    </div>,
    document.body,
  );
}
