// Measurements taken inside the program's page, for the benchmarks that
// drive the real program. Frames only run under Xvfb when the program is
// started with WEBKIT_DISABLE_DMABUF_RENDERER=1 (see `frameEnv`).

import { waitUntil } from "../../e2e/harness.mjs";

/** The environment under which the web view draws about 55 frames a second
 * under Xvfb; with its default renderer it draws a few in several seconds. */
export const frameEnv = { WEBKIT_DISABLE_DMABUF_RENDERER: "1" };

// Arms a one-shot probe: from the next event of `startType` (seen first,
// while capturing) to the moment the `endType` event has been handled and
// the page laid out ("settled"): React has rendered and committed by then,
// since a discrete event's update is flushed before the event reaches the
// window. The longest gap between two animation frames counts from the
// start to the first frame after "settled", so the paint of the change is
// in it and later work (the save 400 ms on) is not. The page's last DOM
// change below <main> is kept too ("all"), until it has been quiet for 300 ms.
const armProbe = `
  const [startType, endType] = arguments;
  const probe = { done: false, changed: null, last: null, start: 0, settled: 0, gap: 0 };
  window.__probe = probe;
  const observer = new MutationObserver(() => {
    probe.last = performance.now();
    if (probe.changed === null) probe.changed = probe.last;
  });
  let lastFrame = 0;
  const tick = () => {
    const now = performance.now();
    probe.gap = Math.max(probe.gap, now - lastFrame);
    lastFrame = now;
    if (probe.settled === 0) requestAnimationFrame(tick);
  };
  document.addEventListener(startType, () => {
    probe.start = lastFrame = performance.now();
    requestAnimationFrame(tick);
    observer.observe(document.querySelector("main") ?? document.body, { childList: true, subtree: true, characterData: true, attributes: true });
  }, { capture: true, once: true });
  window.addEventListener(endType, () => {
    void document.body.offsetHeight;
    probe.settled = performance.now();
    const quiet = () => {
      if (performance.now() - (probe.last ?? probe.settled) < 300) return setTimeout(quiet, 50);
      observer.disconnect();
      probe.done = true;
    };
    setTimeout(quiet, 0);
  }, { once: true });
`;

/**
 * @typedef {{ settled: number, changed: number | null, all: number | null, gap: number }} ProbeResult
 */

/** Runs `act` (which fires the start and the end event, a key press or a
 * click) under a probe and resolves with its times in milliseconds.
 * @param {import("../../e2e/harness.mjs").App} app
 * @param {[string, string]} events
 * @param {() => Promise<unknown>} act
 * @returns {Promise<ProbeResult>} */
export async function probe(app, events, act) {
  await app.script(armProbe, ...events);
  await act();
  const result = /** @type {{ start: number, changed: number | null, last: number | null, settled: number, gap: number }} */ (
    await waitUntil(() => app.script("return window.__probe.done ? window.__probe : null"), {
      interval: 20,
      timeout: 120_000,
      message: "the page to settle",
    })
  );
  const since = (/** @type {number | null} */ time) => (time === null ? null : time - result.start);
  return { settled: result.settled - result.start, changed: since(result.changed), all: since(result.last), gap: result.gap };
}

/** A click under the probe: mouse down to the task after the click.
 * @param {import("../../e2e/harness.mjs").App} app
 * @param {import("selenium-webdriver").WebElement} element */
export function probeClick(app, element) {
  return probe(app, ["mousedown", "click"], () => element.click());
}

/** From a click to the moment an element matches `selector`, polled in the
 * page every 5 ms, with the longest frame gap meanwhile.
 * @param {import("../../e2e/harness.mjs").App} app
 * @param {import("selenium-webdriver").WebElement} element
 * @param {string} selector */
export async function clickUntil(app, element, selector) {
  await app.script(
    `const ready = () => document.querySelector(arguments[0]) !== null;
     const state = { done: false, start: 0, end: 0, gap: 0 };
     window.__until = state;
     let last = 0;
     const tick = () => {
       const now = performance.now();
       state.gap = Math.max(state.gap, now - last);
       last = now;
       if (!state.done) requestAnimationFrame(tick);
     };
     document.addEventListener("mousedown", () => {
       state.start = last = performance.now();
       requestAnimationFrame(tick);
       const poll = () => {
         if (ready()) {
           state.end = performance.now();
           state.done = true;
         } else setTimeout(poll, 5);
       };
       setTimeout(poll, 0);
     }, { capture: true, once: true });`,
    selector,
  );
  await element.click();
  const state = /** @type {{ start: number, end: number, gap: number }} */ (
    await waitUntil(() => app.script("return window.__until.done ? window.__until : null"), {
      interval: 20,
      timeout: 120_000,
      message: "the page to answer the click",
    })
  );
  return { ms: state.end - state.start, gap: state.gap };
}

/** The longest gap between two animation frames over the next `ms`
 * milliseconds, while the page goes about its own work.
 * @param {import("../../e2e/harness.mjs").App} app @param {number} ms */
export async function longestFrameGap(app, ms) {
  return /** @type {number} */ (
    await app.requireDriver().executeAsyncScript(
      `const [span, done] = arguments;
       const begin = performance.now();
       let last = begin;
       let longest = 0;
       const tick = () => {
         const now = performance.now();
         longest = Math.max(longest, now - last);
         last = now;
         if (now - begin < span) requestAnimationFrame(tick);
         else done(longest);
       };
       requestAnimationFrame(tick);`,
      ms,
    )
  );
}

/** @param {number | null} ms */
export const fmt = (ms) => (ms === null ? "     — ms" : `${ms.toFixed(1).padStart(7)} ms`);

/** From a click to the first frame at which `condition`, a script
 * expression, holds in the page, checked at every frame: the time and the
 * longest gap between two frames until then. Work that the click leaves to
 * later tasks (slices, a worker's answer) is thus in both figures. The click
 * is the page's own, from a task after the probe's first frame: one sent
 * through the driver holds the frames for 100 ms or more by itself.
 * @param {import("../../e2e/harness.mjs").App} app
 * @param {import("selenium-webdriver").WebElement} element
 * @param {string} condition */
export async function clickUntilShown(app, element, condition) {
  await app.script(
    `const ready = () => (${condition});
     const state = { done: false, start: 0, end: 0, gap: 0 };
     window.__shown = state;
     let last = 0;
     const tick = () => {
       const now = performance.now();
       state.gap = Math.max(state.gap, now - last);
       last = now;
       if (ready()) {
         state.end = now;
         state.done = true;
       } else requestAnimationFrame(tick);
     };
     const target = arguments[0];
     requestAnimationFrame(() => setTimeout(() => {
       state.start = last = performance.now();
       requestAnimationFrame(tick);
       target.dispatchEvent(new MouseEvent("mousedown", { bubbles: true }));
       target.click();
     }, 0));`,
    element,
  );
  const state = /** @type {{ start: number, end: number, gap: number }} */ (
    await waitUntil(() => app.script("return window.__shown.done ? window.__shown : null"), {
      interval: 20,
      timeout: 120_000,
      message: "the page to show the click's outcome",
    })
  );
  return { ms: state.end - state.start, gap: state.gap };
}
