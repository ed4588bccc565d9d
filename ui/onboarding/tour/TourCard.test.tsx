// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { Users } from "lucide-react";
import type { TourStep } from "../tour-steps";
import { TourCard, type TourCardProps } from "./TourCard";

afterEach(() => {
  cleanup();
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

  it("on a step that asks for files leaves the drop zone free wherever the page is scrolled, makes room below it once and takes drops for it", () => {
    resize(900, 600);
    // The import section in the middle of the window, its zone inside the page's scrolling area.
    const section = { left: 224, top: 140, width: 634, height: 320 };
    const zone = { left: 245, top: 243, width: 592, height: 148 };
    const page = document.createElement("main");
    page.style.overflowY = "auto";
    Object.defineProperties(page, { scrollHeight: { value: 2000 }, clientHeight: { value: 600 } });
    const scrollTo = vi.fn();
    page.scrollTo = scrollTo as unknown as typeof page.scrollTo;
    page.innerHTML = '<section data-tour="settings-csv"><button data-drop-zone=""></button></section>';
    document.body.append(page);
    const zoneElement = page.querySelector("button")!;
    /** The page scrolled on by `by` pixels, as the zone and the tour see it. */
    const scrolledBy = (by: number) => {
      const shown = { ...zone, top: zone.top - by };
      zoneElement.getBoundingClientRect = () => ({ ...shown, right: 837, bottom: shown.top + 148, x: 245, y: shown.top, toJSON: () => ({}) });
      Object.defineProperty(page, "scrollTop", { value: by, configurable: true });
      return { rect: { ...section, top: section.top - by }, zone: shown };
    };
    const placedCard = () => {
      const style = panel().style;
      return { left: Number.parseFloat(style.left), top: Number.parseFloat(style.top), width: style.width, maxHeight: style.maxHeight };
    };

    const dropStep = { ...step, dropZone: '[data-tour="settings-csv"] [data-drop-zone]' };
    const handlers = { onNext: vi.fn(), onBack: vi.fn(), onSkip: vi.fn() };
    const shown = (by: number) => <TourCard step={dropStep} index={0} total={3} {...scrolledBy(by)} {...handlers} />;
    const { rerender } = render(shown(0));
    // Neither beside nor whole above or below the zone: lowered into the
    // larger room, above it, while the page is asked to scroll on.
    expect(placedCard()).toEqual({ left: 349, top: 16, width: "384px", maxHeight: `${243 - 32}px` });
    expect(scrollTo).toHaveBeenCalledTimes(1);
    expect(scrollTo).toHaveBeenCalledWith({ top: 391 + 16 + 240 - (600 - 16), behavior: "smooth" });
    // Scrolled as asked: whole below the zone.
    rerender(shown(63));
    expect(placedCard()).toEqual({ left: 349, top: 391 - 63 + 16, width: "384px", maxHeight: "" });
    // Scrolled back up by the user: the page is left where it is, and the
    // card goes above the zone again instead of over it.
    rerender(shown(-20));
    expect(placedCard()).toEqual({ left: 349, top: 16, width: "384px", maxHeight: `${263 - 32}px` });
    expect(scrollTo).toHaveBeenCalledTimes(1);
    expect(panel().hasAttribute("data-drop-onto-zone")).toBe(true);
    page.remove();

    cleanup();
    card({ rect: section });
    expect(panel().hasAttribute("data-drop-onto-zone")).toBe(false);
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
