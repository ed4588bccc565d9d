// Timing helpers shared by the benchmarks.

export function median(values: readonly number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

/** Median time of a call in milliseconds, after warming up; the call is
 * told which round it is, warm-up rounds counted. */
export function medianMs(run: (round: number) => unknown, rounds = 9, warmup = 3): number {
  for (let i = 0; i < warmup; i++) run(i);
  const times: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const start = performance.now();
    run(warmup + i);
    times.push(performance.now() - start);
  }
  return median(times);
}

/** The best of several medians of two calls, measured in turns, so that a
 * slow spell of a shared machine does not land on one of them only. */
export function alternating(first: () => unknown, second: () => unknown, turns = 5): [number, number] {
  const firstTimes: number[] = [];
  const secondTimes: number[] = [];
  for (let i = 0; i < turns; i++) {
    firstTimes.push(medianMs(first, 3, 1));
    secondTimes.push(medianMs(second, 3, 1));
  }
  return [Math.min(...firstTimes), Math.min(...secondTimes)];
}

export function fixed(value: number, digits = 2): string {
  return value.toFixed(digits);
}
