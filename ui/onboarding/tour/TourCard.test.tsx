// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { Users } from "lucide-react";
import type { TourStep } from "../tour-steps";
import { TourCard, type TourCardProps } from "./TourCard";

afterEach(() => {
  cleanup();
  for (const page of document.querySelectorAll("main")) page.remove();
  Reflect.deleteProperty(document, "elementsFromPoint");
  resize(1024, 768);
});

function resize(width: number, height: number): void {
  act(() => {
    Object.assign(window, { innerWidth: width, innerHeight: height });
    window.dispatchEvent(new Event("resize"));
  });
}

const step: TourStep = {
  id: "contacts",
  route: "/contacts",
  target: '[data-tour="nav-contacts"]',
  icon: Users,
  title: "Hier wohnen deine Kontakte",
  body: "Jede Person mit Telefon, E-Mail, Adresse, Geburtstag und Notizen. Links wechselst du die Bereiche.",
  tip: "Der Rundgang zeigt nur, wo was ist. Geändert wird nichts.",
  placement: "right",
};

function card(props: Partial<TourCardProps> = {}) {
  const handlers = { onNext: vi.fn(), onBack: vi.fn(), onSkip: vi.fn() };
  render(<TourCard step={step} index={0} total={3} rect={null} {...handlers} {...props} />);
  return handlers;
}

const panel = () => screen.getByRole("dialog", { name: step.title });
const spotlight = () => screen.queryByTestId("tour-spotlight");

describe("TourCard", () => {
  it("without a target stands centred over the dimmed window", () => {
    card();
    expect(spotlight()).toBeNull();
    expect(panel().style.left).toBe(`${(1024 - 384) / 2}px`);
    expect(panel().style.top).toBe(`${(768 - 240) / 2}px`);
    resize(800, 600);
    expect(panel().style.left).toBe(`${(800 - 384) / 2}px`);
    expect(panel().style.top).toBe(`${(600 - 240) / 2}px`);
  });

  it("with a target puts the spotlight 8 px around it and the card beside it", () => {
    card({ rect: { top: 100, left: 20, width: 200, height: 40 } });
    expect(spotlight()!.style).toMatchObject({ top: "92px", left: "12px", width: "216px", height: "56px" });
    expect(panel().style.left).toBe("236px");
    expect(panel().style.top).toBe("16px");
  });

  /** A target inside a scrolling page whose offset `by` the test sets, as
   * the tour sees it, under a sticky header `header` px high when given;
   * the page's own scroll requests are recorded. */
  function scrollingTarget(target: { left: number; top: number; width: number; height: number }, header = 0) {
    const page = document.createElement("main");
    page.style.overflowY = "auto";
    Object.defineProperties(page, { scrollHeight: { value: 3000 }, clientHeight: { value: window.innerHeight } });
    const scrollTo = vi.fn();
    page.scrollTo = scrollTo as unknown as typeof page.scrollTo;
    page.innerHTML = '<header style="position: sticky; top: 0"></header><section data-tour="settings-csv"><button data-drop-zone=""></button></section>';
    document.body.append(page);
    const stuck = page.querySelector("header")!;
    stuck.getBoundingClientRect = () => new DOMRect(0, 0, window.innerWidth, header);
    // The page's hit test at the top of the window finds the header there.
    document.elementsFromPoint = (_x: number, y: number) => (y < header ? [stuck, page, document.body] : [page, document.body]);
    const rectAt = (by: number, offset: number) => {
      Object.defineProperty(page, "scrollTop", { value: offset, configurable: true });
      return { ...target, top: target.top - by };
    };
    return { page, scrollTo, rectAt };
  }
  const textArea = () => screen.getByTestId("tour-text");
  const placedCard = () => {
    const style = panel().style;
    const textMaxHeight = textArea().style.maxHeight === "" ? null : Number.parseFloat(textArea().style.maxHeight);
    return { left: Number.parseFloat(style.left), top: Number.parseFloat(style.top), width: Number.parseFloat(style.width), textMaxHeight };
  };
  /** The card's box, `height` high, keeps clear of the target with its 8 px ring and of the window's 16 px margins. */
  function expectClear(target: { left: number; top: number; width: number; height: number }, height = 240) {
    const placed = placedCard();
    const apart =
      placed.left + placed.width <= target.left - 8 ||
      placed.left >= target.left + target.width + 8 ||
      placed.top + height <= target.top - 8 ||
      placed.top >= target.top + target.height + 8;
    expect(apart, JSON.stringify({ placed, target })).toBe(true);
    expect(placed.top).toBeGreaterThanOrEqual(16);
    expect(placed.top + height).toBeLessThanOrEqual(window.innerHeight - 16);
  }

  it("scrolls a target out from under the page's sticky header and stands whole beside it", () => {
    resize(900, 600);
    // The backup section, scrolled so far that the header covers its top.
    const section = { left: 224, top: 60, width: 634, height: 140 };
    const { scrollTo, rectAt } = scrollingTarget(section, 96);
    const dropStep = { ...step, target: '[data-tour="settings-csv"]', placement: "left" as const, dropZone: '[data-tour="settings-csv"] [data-drop-zone]' };
    const handlers = { onNext: vi.fn(), onBack: vi.fn(), onSkip: vi.fn() };
    const shown = (by: number, offset: number) => <TourCard step={dropStep} index={0} total={3} rect={rectAt(by, offset)} {...handlers} />;
    const { rerender } = render(shown(0, 300));
    // Back up until the section's ring clears the header; the card already where it goes.
    expect(scrollTo).toHaveBeenCalledTimes(1);
    expect(scrollTo).toHaveBeenCalledWith({ top: 300 - 44, behavior: "smooth" });
    expect(placedCard()).toMatchObject({ top: 104 + 140 + 16, textMaxHeight: null });
    rerender(shown(-44, 256));
    expectClear(rectAt(-44, 256));
    expect(placedCard()).toMatchObject({ top: 104 + 140 + 16, textMaxHeight: null });
    expect(scrollTo).toHaveBeenCalledTimes(1);
    expect(panel().hasAttribute("data-drop-onto-zone")).toBe(true);
  });

  it("finishes at once a scroll that stops short of its end, as one does while the page is laid out anew", async () => {
    vi.useFakeTimers();
    try {
      resize(900, 600);
      const { scrollTo, rectAt } = scrollingTarget({ left: 224, top: 60, width: 634, height: 140 }, 96);
      const sectionStep = { ...step, target: '[data-tour="settings-csv"]', placement: "left" as const };
      render(<TourCard step={sectionStep} index={0} total={3} rect={rectAt(0, 300)} onNext={vi.fn()} onBack={vi.fn()} onSkip={vi.fn()} />);
      expect(scrollTo).toHaveBeenCalledWith({ top: 256, behavior: "smooth" });
      // The page never moves: a few frames on, it is sent the rest of the way.
      await act(async () => {
        await vi.advanceTimersByTimeAsync(500);
      });
      expect(scrollTo).toHaveBeenLastCalledWith({ top: 256 });
      expect(scrollTo).toHaveBeenCalledTimes(2);
    } finally {
      vi.useRealTimers();
    }
  });

  it("above a target too high for the room below, scrolls the page back so that the card stands above it", () => {
    resize(900, 600);
    // The member list of a group, higher than the window, scrolled to its middle.
    const members = { left: 224, top: -200, width: 640, height: 900 };
    const { scrollTo, rectAt } = scrollingTarget(members);
    const listStep = { ...step, target: '[data-tour="settings-csv"]', placement: "top" as const };
    const handlers = { onNext: vi.fn(), onBack: vi.fn(), onSkip: vi.fn() };
    const { rerender } = render(<TourCard step={listStep} index={0} total={3} rect={rectAt(0, 800)} {...handlers} />);
    // The list's top comes down to below the card's room.
    expect(scrollTo).toHaveBeenCalledWith({ top: 800 - (16 + 240 + 16 + 200), behavior: "smooth" });
    const by = -(16 + 240 + 16 + 200);
    rerender(<TourCard step={listStep} index={0} total={3} rect={rectAt(by, 800 + by)} {...handlers} />);
    expectClear(rectAt(by, 800 + by));
    expect(placedCard()).toMatchObject({ top: 16, textMaxHeight: null });
  });

  it("where no scroll and no side makes room, lowers only its text, which scrolls and takes the focus by Tab, the buttons whole below it", () => {
    resize(900, 600);
    // The card as it lays out: 148 px of header and footer, 154 px of text.
    const text = 154;
    const areaHeight = (element: HTMLElement) => Math.min(text, Number.parseFloat(element.style.maxHeight) || Infinity);
    const heights = new Map<string, (element: HTMLElement) => number>([
      ["tour-text", areaHeight],
      ["tour-text-inner", () => text],
      ["tour-card", (element) => 148 + areaHeight(element.querySelector<HTMLElement>('[data-testid="tour-text"]')!)],
    ]);
    const key = (element: HTMLElement) =>
      element.getAttribute("role") === "dialog" ? "tour-card" : element.parentElement?.dataset.testid === "tour-text" ? "tour-text-inner" : (element.dataset.testid ?? "");
    vi.spyOn(HTMLElement.prototype, "offsetHeight", "get").mockImplementation(function (this: HTMLElement) {
      return heights.get(key(this))?.(this) ?? 0;
    });
    vi.spyOn(HTMLElement.prototype, "offsetWidth", "get").mockImplementation(function (this: HTMLElement) {
      return key(this) === "tour-card" ? 384 : 0;
    });
    try {
      // A group's few members on a page too short to scroll: 208 px above them, 206 below.
      const handlers = card({ rect: { left: 224, top: 240, width: 644, height: 122 }, step: { ...step, placement: "top" } });
      expect(placedCard()).toEqual({ left: 354, top: 16, width: 384, textMaxHeight: 208 - 148 });
      expectClear({ left: 224, top: 240, width: 644, height: 122 }, 208);
      expect(textArea().tabIndex).toBe(0);
      const next = within(panel()).getByRole("button", { name: "Weiter" });
      expect(textArea().contains(next)).toBe(false);
      fireEvent.click(next);
      expect(handlers.onNext).toHaveBeenCalledTimes(1);
    } finally {
      vi.restoreAllMocks();
    }
  });

  it("is a dialog that leaves the page to assistive technology, described by its step and text", () => {
    card({ rect: { top: 100, left: 20, width: 200, height: 40 } });
    const shown = panel();
    expect(shown.hasAttribute("aria-modal")).toBe(false);
    const description = shown
      .getAttribute("aria-describedby")!
      .split(" ")
      .map((id) => document.getElementById(id)!.textContent);
    expect(description).toEqual(["Schritt 1 von 3", step.body, step.tip]);
  });

  it("shows the caption, title, body and tip, and the buttons of a first step", () => {
    const { onNext, onSkip } = card();
    const shown = panel();
    expect(within(shown).getByText("Schritt 1 von 3")).toBeTruthy();
    expect(within(shown).getByText(step.body)).toBeTruthy();
    expect(within(shown).getByText(step.tip!)).toBeTruthy();
    expect(within(shown).queryByText("Das Wichtigste")).toBeNull();
    expect(within(shown).queryByRole("button", { name: "Zurück" })).toBeNull();
    const next = within(shown).getByRole("button", { name: "Weiter" });
    expect(document.activeElement).toBe(next);
    fireEvent.click(next);
    const close = within(shown).getByRole("button", { name: "Rundgang beenden" });
    expect(close.getAttribute("title")).toBe("Rundgang beenden");
    fireEvent.click(close);
    expect(onNext).toHaveBeenCalledTimes(1);
    expect(onSkip).toHaveBeenCalledTimes(1);
  });

  it("marks an emphasised last step and offers „Zurück“ and „Fertig“", () => {
    const { onBack, onNext } = card({ step: { ...step, emphasis: true, tip: undefined }, index: 2 });
    const shown = panel();
    expect(within(shown).getByText("Das Wichtigste")).toBeTruthy();
    expect(within(shown).queryByText(step.tip!)).toBeNull();
    fireEvent.click(within(shown).getByRole("button", { name: "Zurück" }));
    fireEvent.click(within(shown).getByRole("button", { name: "Fertig" }));
    expect(onBack).toHaveBeenCalledTimes(1);
    expect(onNext).toHaveBeenCalledTimes(1);
  });
});
