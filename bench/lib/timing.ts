// Timing helpers shared by the benchmarks.

/** Median time of a call in milliseconds, after warming up. */
export function medianMs(run: () => unknown, rounds = 9, warmup = 3): number {
  for (let i = 0; i < warmup; i++) run();
  const times: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const start = performance.now();
    run();
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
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
