// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, renderHook } from "@testing-library/react";
import type { TargetRect } from "./cardPlacement";
import { useTargetRect } from "./useTargetRect";

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
  document.body.innerHTML = "";
});

/** An element marked with the anchor whose box is whatever `box` holds. */
function anchor(name: string, box: TargetRect) {
  const element = document.createElement("div");
  element.setAttribute("data-tour", name);
  const scrollIntoView = vi.fn();
  Object.assign(element, {
    scrollIntoView,
    getBoundingClientRect: () => ({ ...box, right: box.left + box.width, bottom: box.top + box.height, x: box.left, y: box.top }),
  });
  return { element, box, scrollIntoView, show: () => document.body.append(element) };
}

async function wait(ms: number): Promise<void> {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

interface Props {
  target?: string;
  onRoute: boolean;
  index: number;
  reveal?: boolean;
}

function track(initial: Props) {
  return renderHook((props: Props) => useTargetRect(props.target, props.onRoute, props.index, props.reveal), { initialProps: initial });
}

describe("target tracking", () => {
  it("finds the target, scrolls it into view once, and follows it when it moves", async () => {
    const search = anchor("search", { top: 40, left: 300, width: 400, height: 36 });
    search.show();
    const { result } = track({ target: '[data-tour="search"]', onRoute: true, index: 0 });
    await wait(50);
    expect(result.current).toEqual(search.box);
    expect(search.scrollIntoView).toHaveBeenCalledWith({ block: "center", behavior: "smooth" });

    const before = result.current;
    search.box.top = 40.3;
    await wait(50);
    expect(result.current).toBe(before);

    search.box.top = 10;
    await wait(50);
    expect(result.current).toEqual({ top: 10, left: 300, width: 400, height: 36 });
    expect(search.scrollIntoView).toHaveBeenCalledTimes(1);
  });

  it("follows an element inside the target without scrolling it into view", async () => {
    const zone = anchor("settings-csv", { top: 340, left: 400, width: 660, height: 148 });
    zone.show();
    const { result } = track({ target: '[data-tour="settings-csv"]', onRoute: true, index: 0, reveal: false });
    await wait(50);
    expect(result.current).toEqual(zone.box);
    expect(zone.scrollIntoView).not.toHaveBeenCalled();
  });

  it("keeps the previous step's rectangle until 1200 ms, then centres, and takes up a late target", async () => {
    const first = anchor("search", { top: 40, left: 300, width: 400, height: 36 });
    first.show();
    const { result, rerender } = track({ target: '[data-tour="search"]', onRoute: true, index: 0 });
    await wait(50);
    expect(result.current).toEqual(first.box);

    first.element.remove();
    rerender({ target: '[data-tour="group-members"]', onRoute: true, index: 1 });
    await wait(1100);
    expect(result.current).toEqual(first.box);
    await wait(200);
    expect(result.current).toBeNull();

    const late = anchor("group-members", { top: 200, left: 260, width: 600, height: 300 });
    await wait(700);
    late.show();
    await wait(50);
    expect(result.current).toEqual(late.box);
  });

  it("looks nothing up while the route is still changing", async () => {
    const target = anchor("safety", { top: 700, left: 10, width: 200, height: 50 });
    target.show();
    const { result, rerender } = track({ target: '[data-tour="safety"]', onRoute: false, index: 3 });
    await wait(2000);
    expect(result.current).toBeNull();
    expect(target.scrollIntoView).not.toHaveBeenCalled();
    rerender({ target: '[data-tour="safety"]', onRoute: true, index: 3 });
    await wait(50);
    expect(result.current).toEqual(target.box);
  });

  it("a target that never gets a size counts as missing", async () => {
    const shown = anchor("search", { top: 40, left: 300, width: 400, height: 36 });
    shown.show();
    const { result, rerender } = track({ target: '[data-tour="search"]', onRoute: true, index: 0 });
    await wait(50);
    anchor("bulk-select", { top: 0, left: 0, width: 0, height: 0 }).show();
    rerender({ target: '[data-tour="bulk-select"]', onRoute: true, index: 1 });
    await wait(1300);
    expect(result.current).toBeNull();
  });

  it("a selector the page cannot read finds nothing and throws nothing", async () => {
    const { result } = track({ target: "[data-contact-id=", onRoute: true, index: 0 });
    await wait(1300);
    expect(result.current).toBeNull();
  });

  it("stops looking when the tour ends", async () => {
    const target = anchor("search", { top: 40, left: 300, width: 400, height: 36 });
    target.show();
    const { unmount } = track({ target: '[data-tour="search"]', onRoute: true, index: 0 });
    await wait(50);
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});
