// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { cleanup, renderHook, waitFor } from "@testing-library/react";
import { runNow, type Steps } from "../model";
import { useWorkedOut, workedOutInSlicesFrom } from "./useWorkedOut";

afterEach(cleanup);

/** The sum of the list, plus `add`; a yield after every number. */
function* sumSteps(list: readonly number[], add: number): Steps<number> {
  let sum = add;
  for (const value of list) {
    sum += value;
    yield;
  }
  return sum;
}

const numbers = (count: number, value = 1) => Array.from({ length: count }, () => value);
const slowMachine = { timeout: 20_000 };

describe("useWorkedOut", () => {
  it("works a short list out during the render", () => {
    const list = numbers(10);
    const { result } = renderHook(() => useWorkedOut(sumSteps, [list, 5], list.length));
    expect(result.current).toEqual({ value: 15, current: true });
  });

  it("works a long list out in slices to the one-go result, and gives null for no arguments", async () => {
    const list = numbers(workedOutInSlicesFrom * 4, 2);
    const { result, rerender } = renderHook(({ args }) => useWorkedOut(sumSteps, args, list.length), {
      initialProps: { args: [list, 1] as [readonly number[], number] | null },
    });
    expect(result.current).toBeNull();
    await waitFor(() => expect(result.current).toEqual({ value: runNow(sumSteps(list, 1)), current: true }), slowMachine);
    rerender({ args: null });
    expect(result.current).toBeNull();
  });

  it("shows the last result as not current while new arguments are worked out, and never an outdated one as current", async () => {
    const list = numbers(workedOutInSlicesFrom * 2);
    const seen: { value: number; current: boolean }[] = [];
    const { result, rerender } = renderHook(
      ({ add }) => {
        const worked = useWorkedOut(sumSteps, [list, add], list.length);
        if (worked !== null) seen.push(worked);
        return worked;
      },
      { initialProps: { add: 0 } },
    );
    await waitFor(() => expect(result.current?.current).toBe(true), slowMachine);
    // Arguments of equal values in a new list change nothing.
    rerender({ add: 0 });
    expect(result.current).toEqual({ value: list.length, current: true });

    rerender({ add: 1 });
    expect(result.current).toEqual({ value: list.length, current: false });
    rerender({ add: 2 });
    await waitFor(() => expect(result.current).toEqual({ value: list.length + 2, current: true }), slowMachine);
    expect(seen.filter((s) => s.current).map((s) => s.value)).not.toContain(list.length + 1);
  });
});
