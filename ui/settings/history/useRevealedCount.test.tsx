// @vitest-environment jsdom
import { act, cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { firstRevealed, moreRevealed, useRevealedCount } from "./useRevealedCount";

function Rows({ total }: { total: number }) {
  const { count, setSentinel } = useRevealedCount(total);
  return (
    <div>
      <span data-testid="count">{count}</span>
      {count < total && <div ref={setSentinel} />}
    </div>
  );
}

/** A stand-in observer whose targets the test brings into reach. */
class FakeObserver {
  static live = new Set<FakeObserver>();
  constructor(private readonly callback: IntersectionObserverCallback) {}
  observe() {
    FakeObserver.live.add(this);
  }
  disconnect() {
    FakeObserver.live.delete(this);
  }
  static reach() {
    for (const observer of [...FakeObserver.live]) {
      observer.callback([{ isIntersecting: true } as IntersectionObserverEntry], observer as unknown as IntersectionObserver);
    }
  }
}

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  FakeObserver.live.clear();
});

describe("the rows drawn of a long list", () => {
  it("are the newest ones first, and more each time the end comes near, up to all", () => {
    vi.stubGlobal("IntersectionObserver", FakeObserver);
    const total = firstRevealed + moreRevealed + 10;
    const view = render(<Rows total={total} />);
    const count = () => Number(view.getByTestId("count").textContent);
    expect(count()).toBe(firstRevealed);
    act(() => FakeObserver.reach());
    expect(count()).toBe(firstRevealed + moreRevealed);
    act(() => FakeObserver.reach());
    expect(count()).toBe(total);
    expect(FakeObserver.live.size).toBe(0);
  });

  it("are all of them where the page cannot tell what is in view", () => {
    vi.stubGlobal("IntersectionObserver", undefined);
    const view = render(<Rows total={5000} />);
    expect(view.getByTestId("count").textContent).toBe("5000");
  });
});
