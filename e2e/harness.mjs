// The end-to-end harness: starts the real program (its test build) through
// WebKitWebDriver with a data folder of its own, calls bridge commands from
// the page, waits for elements and conditions, closes the window through a
// real close request, kills and restarts the program.
//
//   const app = await startApp({ files: { "data.json": "{}" } });
//   const version = await app.invoke("plugin:app|version");
//   await app.quit();
//
// Needs a display (the suite runs under xvfb-run -a) and PELLAVO_BINARY.

import { execFile, spawn } from "node:child_process";
import { mkdtemp, mkdir, readFile, rm, writeFile } from "node:fs/promises";
import { existsSync, readFileSync, readdirSync } from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { Builder, By, until } from "selenium-webdriver";

const run = promisify(execFile);

export const APP_ORIGIN = "app://localhost";
export const DATA_FOLDER_NAME = "com.pellavo.app";
export const LEGACY_FOLDER_NAME = "com.tessaron.app";

// Bounds that a heavily loaded machine with two cores meets; a wait ends
// as soon as its condition holds.
const SESSION_TIMEOUT_MS = 60_000;
const DRIVER_START_TIMEOUT_MS = 45_000;
const DEFAULT_WAIT_MS = 45_000;
// No WebDriver command may hang a test: a program that ended or hangs
// answers nothing.
const COMMAND_TIMEOUT_MS = 60_000;

/** @param {number} ms */
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** The test build of the program; PELLAVO_BINARY names it. */
export function programBinary() {
  const binary = process.env.PELLAVO_BINARY;
  if (!binary) throw new Error("PELLAVO_BINARY is not set (run the suite through ctest)");
  return binary;
}

/**
 * @template T
 * @param {Promise<T>} promise
 * @param {number} ms
 * @param {string} what
 * @returns {Promise<T>}
 */
export function withTimeout(promise, ms, what) {
  /** @type {NodeJS.Timeout | undefined} */
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms} ms`)), ms);
  });
  return /** @type {Promise<T>} */ (Promise.race([promise, timeout]).finally(() => clearTimeout(timer)));
}

/**
 * Polls `condition` until it returns a truthy value, which it resolves with.
 * @template T
 * @param {() => Promise<T> | T} condition
 * @param {{ timeout?: number, interval?: number, message?: string }} [options]
 * @returns {Promise<T>}
 */
export async function waitUntil(condition, { timeout = DEFAULT_WAIT_MS, interval = 100, message = "condition" } = {}) {
  const end = Date.now() + timeout;
  /** @type {unknown} */
  let lastError;
  for (;;) {
    try {
      const value = await condition();
      if (value) return value;
    } catch (error) {
      lastError = error;
    }
    if (Date.now() > end) {
      throw new Error(`timed out waiting for ${message}${lastError ? `: ${String(lastError)}` : ""}`);
    }
    await sleep(interval);
  }
}

async function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      const port = typeof address === "object" && address ? address.port : 0;
      server.close(() => resolve(port));
    });
  });
}

/** @param {number} pid */
export function isRunning(pid) {
  try {
    // A zombie has ended: only its parent has not collected it yet.
    return !/^State:\s+Z/m.test(readFileSync(`/proc/${pid}/status`, "utf8"));
  } catch {
    return false;
  }
}

/** @param {number} parent */
export function childPids(parent) {
  const pids = [];
  try {
    for (const task of readdirSync(`/proc/${parent}/task`)) {
      const text = readFileSync(`/proc/${parent}/task/${task}/children`, "utf8").trim();
      if (text) pids.push(...text.split(/\s+/).map(Number));
    }
  } catch {
    // the parent has gone
  }
  return pids;
}

// Each driver runs in a process group of its own, which the program and its
// web processes inherit: ending the group ends them all, also a web process
// still busy after its program was killed. Groups left when the test process
// ends are ended with it.
/** @type {Set<number>} */
const liveGroups = new Set();
process.on("exit", () => {
  for (const group of liveGroups) killGroup(group);
});

/** @param {number} group */
function killGroup(group) {
  try {
    process.kill(-group, "SIGKILL");
  } catch {
    // already gone
  }
  liveGroups.delete(group);
}

// A session bus for one program, which can start no service: no
// accessibility bus, no portal, nothing that would outlive the test. A start
// on the same data folder finds the running program on it.
/** @param {string} folder */
const sessionBusConfig = (folder) => `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=${folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
`;

/**
 * Starts a session bus in a process group of its own; its address and process id.
 * @param {string} folder where its configuration and socket go
 */
async function startSessionBus(folder) {
  await mkdir(folder, { recursive: true });
  const config = path.join(folder, "session.conf");
  await writeFile(config, sessionBusConfig(folder));
  const bus = spawn("dbus-daemon", [`--config-file=${config}`, "--nofork", "--print-address=1"], {
    stdio: ["ignore", "pipe", "ignore"],
    detached: true,
  });
  if (bus.pid) liveGroups.add(bus.pid);
  const address = await withTimeout(
    new Promise((resolve, reject) => {
      let text = "";
      bus.stdout?.on("data", (chunk) => {
        text += chunk;
        if (text.includes("\n")) resolve(text.trim());
      });
      bus.once("exit", (code) => reject(new Error(`dbus-daemon ended with ${code}`)));
    }),
    DRIVER_START_TIMEOUT_MS,
    "the session bus",
  );
  bus.stdout?.destroy();
  return { address: /** @type {string} */ (address), pid: bus.pid ?? 0 };
}

/**
 * Writes files into a folder: keys are relative paths, values text or bytes.
 * @param {string} folder
 * @param {Record<string, string | Uint8Array>} files
 */
export async function writeFiles(folder, files) {
  await mkdir(folder, { recursive: true });
  for (const [relative, content] of Object.entries(files)) {
    const target = path.join(folder, relative);
    await mkdir(path.dirname(target), { recursive: true });
    await writeFile(target, content);
  }
}

/**
 * @typedef {object} StartOptions
 * @property {string} [dataHome] XDG_DATA_HOME to use (default: a new temporary folder)
 * @property {Record<string, string | Uint8Array>} [files] preset files in the data folder
 * @property {Record<string, string | Uint8Array>} [legacyFiles] preset files in the earlier identity's folder
 * @property {unknown[]} [dialogAnswers] answers for the native dialogs, in order: {dialog, answer}
 * @property {Record<string, string>} [env] further environment for the program
 * @property {string} [binary] the program (default: PELLAVO_BINARY)
 * @property {boolean} [waitForPage] wait until the page has loaded (default true)
 * @property {boolean} [welcome] leave the onboarding marker out, so that the
 *   first-start welcome opens (default false: the marker is written)
 * @property {boolean} [accessibility] give the program an accessibility bus
 *   on its session bus and the toolkit's bridge to it, so that the desktop's
 *   accessibility interface reads it (default false)
 */

/** The time of every record the tests write. */
export const STAMP = "2024-05-01T08:00:00.000Z";

/** The marker of an answered welcome, as the page writes it. */
export const ANSWERED_WELCOME = JSON.stringify({ seenTour: 1, seenAt: STAMP }, null, 2);

/** Contacts "Person 00", "Person 01", … with the ids "c00", "c01", …, the
 * numbers as wide as the last one's and two digits at least; with `email`,
 * each with an address "p00@example.org".
 * @param {number} count @param {{ email?: boolean }} [options] */
export function numberedContacts(count, { email = false } = {}) {
  const width = Math.max(2, String(count - 1).length);
  return Array.from({ length: count }, (_, i) => {
    const number = String(i).padStart(width, "0");
    return {
      id: `c${number}`,
      firstName: "Person",
      lastName: number,
      ...(email ? { email: `p${number}@example.org` } : {}),
      archived: false,
      createdAt: STAMP,
      updatedAt: STAMP,
    };
  });
}

/** The text of a data.json that holds these contacts and groups.
 * @param {object[]} contacts @param {object[]} [groups] */
export function databaseText(contacts, groups = []) {
  return JSON.stringify({ version: 3, contacts, groups, events: [], distinctPersons: [] });
}

/** @param {StartOptions} [options] */
export async function startApp(options = {}) {
  const dataHome = options.dataHome ?? (await mkdtemp(path.join(os.tmpdir(), "pellavo-e2e-")));
  const files = options.welcome === true ? options.files : { "onboarding.json": ANSWERED_WELCOME, ...options.files };
  if (files) await writeFiles(path.join(dataHome, DATA_FOLDER_NAME), files);
  if (options.legacyFiles) await writeFiles(path.join(dataHome, LEGACY_FOLDER_NAME), options.legacyFiles);
  const app = new App(dataHome, options.binary ?? programBinary(), options.env ?? {}, options.accessibility ?? false);
  await mkdir(app.hooksDir, { recursive: true });
  if (options.dialogAnswers) await app.presetDialogAnswers(options.dialogAnswers);
  await app.start(options.waitForPage ?? true);
  return app;
}

export class App {
  /**
   * @param {string} dataHome
   * @param {string} binary
   * @param {Record<string, string>} env
   * @param {boolean} [accessibility]
   */
  constructor(dataHome, binary, env, accessibility = false) {
    this.accessibility = accessibility;
    /** The accessibility bus's launcher, in a process group of its own. */
    this.a11yLauncherPid = 0;
    this.dataHome = dataHome;
    this.binary = binary;
    this.extraEnv = env;
    /** The application data folder. */
    this.dataDir = path.join(dataHome, DATA_FOLDER_NAME);
    this.legacyDir = path.join(dataHome, LEGACY_FOLDER_NAME);
    this.hooksDir = path.join(dataHome, "test-hooks");
    /** @type {import("selenium-webdriver").WebDriver | null} */
    this.driver = null;
    /** @type {import("node:child_process").ChildProcess | null} */
    this.driverProcess = null;
    /** The program's process id. */
    this.pid = 0;
    this.driverOutput = "";
    /** The program's own session bus. */
    this.bus = { address: "", pid: 0 };
  }

  environment() {
    return {
      ...process.env,
      XDG_DATA_HOME: this.dataHome,
      XDG_CACHE_HOME: path.join(this.dataHome, "cache"),
      XDG_CONFIG_HOME: path.join(this.dataHome, "config"),
      GSETTINGS_BACKEND: "memory",
      NO_AT_BRIDGE: this.accessibility ? "0" : "1",
      DBUS_SESSION_BUS_ADDRESS: this.bus.address,
      PELLAVO_TEST_HOOKS_DIR: this.hooksDir,
      ...this.extraEnv,
    };
  }

  /** @param {boolean} waitForPage */
  async start(waitForPage) {
    try {
      await this.startOnce(waitForPage);
    } catch (error) {
      // Each driver picks the port of its program's inspector for itself, and
      // two drivers starting at the same moment can pick the same one: the
      // second program then never answers its session. Once more, afresh.
      if (!String(error).includes("Address already in use")) throw error;
      this.driverOutput = "";
      await this.startOnce(waitForPage);
    }
  }

  /** @param {boolean} waitForPage */
  async startOnce(waitForPage) {
    this.bus = await startSessionBus(path.join(this.dataHome, "session-bus"));
    if (this.accessibility) await this.startAccessibilityBus();
    const port = await freePort();
    const driverProcess = spawn("WebKitWebDriver", [`--port=${port}`], {
      env: this.environment(),
      stdio: ["ignore", "pipe", "pipe"],
      detached: true,
    });
    this.driverProcess = driverProcess;
    if (driverProcess.pid) liveGroups.add(driverProcess.pid);
    driverProcess.stdout?.on("data", (chunk) => (this.driverOutput += chunk));
    driverProcess.stderr?.on("data", (chunk) => (this.driverOutput += chunk));
    const server = `http://127.0.0.1:${port}`;
    try {
      await waitUntil(async () => (await fetch(`${server}/status`)).ok, {
        timeout: DRIVER_START_TIMEOUT_MS,
        message: "WebKitWebDriver to listen",
      });
      const capabilities = {
        browserName: "pellavo",
        "webkitgtk:browserOptions": { binary: this.binary, args: ["--automation"] },
      };
      const building = new Builder().usingServer(server).withCapabilities(capabilities).build();
      this.driver = await withTimeout(Promise.resolve(building), SESSION_TIMEOUT_MS, "new WebDriver session");
      this.pid = await waitUntil(() => childPids(driverProcess.pid ?? 0)[0], { message: "the program's process" });
      if (waitForPage) await this.waitForPage();
    } catch (error) {
      this.endDriver();
      throw new Error(`${String(error)}\n--- driver and program output ---\n${this.driverOutput}`);
    }
  }

  /** Waits until the page from the app origin has loaded and its interface has started. */
  async waitForPage() {
    const driver = this.requireDriver();
    // The interface's code comes in after the load event; its event receiver
    // says it has started (a test's stand-in set before would be replaced).
    await waitUntil(
      async () =>
        driver.executeScript(
          "return document.readyState === 'complete' && location.origin === 'app://localhost' && window.__PELLAVO_IPC__ !== undefined",
        ),
      { message: "the page to load" },
    );
  }

  /** Starts the accessibility bus on the program's session bus and waits
   * until the session bus names it, before the program looks for it. */
  async startAccessibilityBus() {
    const launcher = spawn("/usr/libexec/at-spi-bus-launcher", ["--launch-immediately"], {
      env: this.environment(),
      stdio: "ignore",
      detached: true,
    });
    this.a11yLauncherPid = launcher.pid ?? 0;
    if (launcher.pid) liveGroups.add(launcher.pid);
    await waitUntil(
      async () => {
        const { stdout } = await run(
          "dbus-send",
          [`--bus=${this.bus.address}`, "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
        ).catch(() => ({ stdout: "" }));
        return stdout.includes("boolean true");
      },
      { timeout: DRIVER_START_TIMEOUT_MS, message: "the accessibility bus" },
    );
  }

  requireDriver() {
    if (!this.driver) throw new Error("the program is not running");
    return this.driver;
  }

  /**
   * Calls a bridge command from the page, as ui/bridge/invoke.ts does.
   * Resolves with the answer (bytes as a Uint8Array); rejects with the host's
   * error text (an Error whose message is the text, `status` the HTTP status).
   * @param {string} command
   * @param {Record<string, unknown>} [args]
   * @param {Uint8Array} [bytes]
   */
  async invoke(command, args = {}, bytes) {
    const outcome = await withTimeout(this.requireDriver().executeAsyncScript(
      `const [command, args, bytesBase64, done] = arguments;
       (async () => {
         let url = "ipc://localhost/" + encodeURIComponent(command);
         let body = JSON.stringify(args);
         if (bytesBase64 !== null) {
           url += "?args=" + encodeURIComponent(JSON.stringify(args));
           body = Uint8Array.from(atob(bytesBase64), (c) => c.charCodeAt(0));
         }
         const response = await fetch(url, { method: "POST", body });
         const type = response.headers.get("Content-Type") || "";
         if (type.startsWith("application/octet-stream")) {
           const data = new Uint8Array(await response.arrayBuffer());
           let binary = "";
           for (let i = 0; i < data.length; i += 0x8000) binary += String.fromCharCode(...data.subarray(i, i + 0x8000));
           return { ok: response.ok, status: response.status, bytes: btoa(binary) };
         }
         const text = await response.text();
         return { ok: response.ok, status: response.status, value: text === "" ? null : JSON.parse(text) };
       })().then(done, (error) => done({ ok: false, status: 0, value: "page: " + String(error) }));`,
      command,
      args,
      bytes ? Buffer.from(bytes).toString("base64") : null,
    ), COMMAND_TIMEOUT_MS, `invoke ${command}`);
    const result = /** @type {{ ok: boolean, status: number, value?: unknown, bytes?: string }} */ (outcome);
    if (!result.ok) {
      const error = /** @type {Error & { status?: number }} */ (new Error(String(result.value)));
      error.status = result.status;
      throw error;
    }
    return result.bytes !== undefined ? new Uint8Array(Buffer.from(result.bytes, "base64")) : result.value;
  }

  /**
   * Runs a script in the page and resolves with its value.
   * @param {string} script
   * @param {...unknown} args
   */
  async script(script, ...args) {
    return withTimeout(this.requireDriver().executeScript(script, ...args), COMMAND_TIMEOUT_MS, "script");
  }

  /**
   * Clicks the element the XPath finds once it is there and takes the click:
   * a page that has just come in may not take clicks for a moment.
   * @param {string} xpath
   */
  async clickWhenReady(xpath) {
    const driver = this.requireDriver();
    await waitUntil(async () => {
      const [element] = await driver.findElements(By.xpath(xpath));
      if (!element) return false;
      try {
        // A click lands where the element was when it was measured: one on
        // a card still gliding to its place would miss it.
        const before = await element.getRect();
        await sleep(100);
        await this.framesDrawn(2);
        const after = await element.getRect();
        if (before.x !== after.x || before.y !== after.y) return false;
        await element.click();
        return true;
      } catch (error) {
        if (error instanceof Error && (error.name === "ElementNotInteractableError" || error.name === "StaleElementReferenceError")) return false;
        throw error;
      }
    }, { message: `a click on ${xpath}` }).catch(async (error) => {
      throw new Error(`${error.message}; on screen: ${await this.screenSummary()}`);
    });
  }

  /**
   * Resolves once the page has drawn `count` more frames. Right after a start
   * the page may draw nothing for seconds while its compositor comes up: a
   * transition stands still then, and what stood still before then may move
   * once it draws.
   * @param {number} [count]
   */
  async framesDrawn(count = 2) {
    const script = `const done = arguments[arguments.length - 1];
      let left = arguments[0];
      const step = () => (--left <= 0 ? done(true) : requestAnimationFrame(step));
      requestAnimationFrame(step);`;
    await withTimeout(this.requireDriver().executeAsyncScript(script, count), COMMAND_TIMEOUT_MS, "frames drawn");
  }

  /** The dialogs' headings and the buttons on screen, for a failure's message. */
  async screenSummary() {
    try {
      return JSON.stringify(await this.script(`const text = (element) => element.textContent.replace(/\\s+/g, " ").trim().slice(0, 60);
        return {
          route: location.hash,
          dialogs: [...document.querySelectorAll('[role="dialog"], [role="alertdialog"]')].map((dialog) => text(dialog.querySelector("h2") ?? dialog)),
          buttons: [...document.querySelectorAll("button")].filter((button) => button.getClientRects().length > 0).map(text).slice(0, 40),
        };`));
    } catch (error) {
      return `unreadable (${String(error)})`;
    }
  }

  /**
   * Waits for an element (React renders after the load event).
   * @param {string} css
   * @param {number} [timeout]
   */
  async waitForElement(css, timeout = DEFAULT_WAIT_MS) {
    const driver = this.requireDriver();
    return driver.wait(until.elementLocated(By.css(css)), timeout, `element ${css}`);
  }

  /**
   * Waits for the first element the XPath finds.
   * @param {string} xpath
   * @param {number} [timeout]
   */
  async waitForXpath(xpath, timeout = DEFAULT_WAIT_MS) {
    const driver = this.requireDriver();
    return driver.wait(async () => (await driver.findElements(By.xpath(xpath)))[0], timeout, `element ${xpath}`);
  }

  /** @param {string} css */
  async findElement(css) {
    return this.requireDriver().findElement(By.css(css));
  }

  /** The X window id of the program's main window. */
  async windowId() {
    const ids = await waitUntil(
      async () => {
        const found = await run("xdotool", ["search", "--onlyvisible", "--pid", String(this.pid)]).catch(() => null);
        return found ? found.stdout.trim() : "";
      },
      { message: "the program's window" },
    );
    return ids.split("\n")[0];
  }

  /** Asks the window to close as the title bar's close button does. */
  async requestClose() {
    const helper = process.env.PELLAVO_CLOSE_REQUEST;
    if (!helper) throw new Error("PELLAVO_CLOSE_REQUEST is not set (run the suite through ctest)");
    await run(helper, [await this.windowId()]);
  }

  /**
   * Types keys into the program's window, for example "ctrl+q", or into
   * another of its windows (a native dialog) by its X window id. Several
   * keys go one after another: "ctrl+a l i s t e Return".
   * @param {string} keys
   * @param {{ window?: string }} [options]
   */
  async pressKeys(keys, { window } = {}) {
    const target = window ?? (await this.windowId());
    await run("xdotool", ["windowfocus", "--sync", target]);
    await run("xdotool", ["key", "--clearmodifiers", ...keys.split(" ")]);
  }

  /**
   * Waits until the program shows a window other than those in `known` (a
   * native dialog it opened), and gives its X window id.
   * @param {readonly string[]} known
   * @returns {Promise<string>}
   */
  async waitForOtherWindow(known) {
    return /** @type {Promise<string>} */ (waitUntil(
      async () => {
        const found = await run("xdotool", ["search", "--onlyvisible", "--pid", String(this.pid)]).catch(() => null);
        return found?.stdout.trim().split("\n").find((id) => id !== "" && !known.includes(id)) ?? null;
      },
      { message: "a dialog of the program" },
    ));
  }

  /**
   * Resolves once the program has ended (true), or false after `timeout`.
   * @param {number} [timeout]
   */
  async waitForExit(timeout = DEFAULT_WAIT_MS) {
    try {
      await waitUntil(() => !isRunning(this.pid), { timeout, message: "the program to end" });
      return true;
    } catch {
      return false;
    }
  }

  /** Ends the program as WebDriver does (closing its view), then the driver. */
  async quit() {
    if (this.driver) {
      await withTimeout(this.driver.quit(), DEFAULT_WAIT_MS, "ending the WebDriver session").catch(() => {});
      this.driver = null;
    }
    // Killed only when it does not end: a loaded machine may take a while to
    // write what is pending.
    if (this.pid && !(await this.waitForExit())) process.kill(this.pid, "SIGKILL");
    this.endDriver();
  }

  /** Kills the program with SIGKILL: no page handler, no flush. */
  async kill() {
    if (this.pid && isRunning(this.pid)) process.kill(this.pid, "SIGKILL");
    await this.waitForExit();
    this.driver = null;
    this.endDriver();
  }

  /** Forgets the session after the program ended on its own. */
  async ended() {
    this.driver = null;
    this.endDriver();
  }

  /** Ends the driver's process group: the driver, the program if it still
   * runs (it shares the driver's output pipes, which would keep the test
   * alive) and the program's web processes. */
  endDriver() {
    if (this.a11yLauncherPid) killGroup(this.a11yLauncherPid);
    this.a11yLauncherPid = 0;
    if (this.bus.pid) killGroup(this.bus.pid);
    this.bus = { address: "", pid: 0 };
    const driverProcess = this.driverProcess;
    this.driverProcess = null;
    if (!driverProcess) return;
    const pids = [...(this.pid ? [this.pid] : []), ...childPids(driverProcess.pid ?? 0)];
    if (driverProcess.pid) killGroup(driverProcess.pid);
    // Anything that left the group on its own way.
    for (const pid of pids) {
      if (!isRunning(pid)) continue;
      try {
        process.kill(pid, "SIGKILL");
      } catch {
        // already gone
      }
    }
    driverProcess.stdout?.destroy();
    driverProcess.stderr?.destroy();
  }

  /**
   * Starts the program again on the same data folder; the old one must have ended.
   * @param {{ waitForPage?: boolean }} [options]
   */
  async restart(options = {}) {
    if (this.pid && isRunning(this.pid)) await this.quit();
    const next = new App(this.dataHome, this.binary, this.extraEnv, this.accessibility);
    await next.start(options.waitForPage ?? true);
    return next;
  }

  /**
   * The next native dialogs' answers, in order: {dialog: "save"|"open"|"message", answer}.
   * @param {unknown[]} answers
   */
  async presetDialogAnswers(answers) {
    await writeFile(path.join(this.hooksDir, "dialog-answers.json"), JSON.stringify(answers));
  }

  /**
   * Drops files onto the window at a point in page coordinates, the way the
   * shell tells the page of a drop from the desktop (a real drag cannot be
   * made under Xvfb): the test build takes the request on SIGUSR1.
   * @param {string[]} paths
   * @param {{ x: number, y: number }} point
   */
  async dropFiles(paths, { x, y }) {
    await writeFile(path.join(this.hooksDir, "drop.json"), JSON.stringify({ x, y, paths }));
    process.kill(this.pid, "SIGUSR1");
  }

  /** The program's own child processes, its web processes among them. */
  childProcesses() {
    return this.pid ? childPids(this.pid) : [];
  }

  /** The native dialogs asked for so far: [{dialog, args}]. */
  async dialogLog() {
    return readLines(path.join(this.hooksDir, "dialogs.jsonl")).then((lines) => lines.map((line) => JSON.parse(line)));
  }

  /** The URLs handed to the system so far. */
  async openedUrls() {
    return readLines(path.join(this.hooksDir, "opened-urls.txt"));
  }

  /** The URLs the web view refused to navigate to so far. */
  async refusedNavigations() {
    return readLines(path.join(this.hooksDir, "refused-navigations.txt"));
  }

  /**
   * A file of the data folder, or null when it is missing.
   * @param {string} relative
   */
  async readDataFile(relative) {
    const file = path.join(this.dataDir, relative);
    return existsSync(file) ? readFile(file) : null;
  }

  /** The saved database ("data.json" parsed), or null when there is none. */
  async savedDatabase() {
    const file = await this.readDataFile("data.json");
    return file === null ? null : JSON.parse(file.toString("utf8"));
  }

  /**
   * The saved database once the check holds for it (a save follows 400 ms
   * after a change). A wait that runs out says what was saved last and
   * which alerts the page shows, since a failed save shows only there.
   * @param {(db: any) => boolean} check
   * @param {string} message
   * @param {{ timeout?: number }} [options]
   */
  async waitForSavedDatabase(check, message, options = {}) {
    /** @type {any} */
    let last = null;
    try {
      return await waitUntil(async () => {
        last = await this.savedDatabase();
        return last !== null && check(last) ? last : null;
      }, { timeout: options.timeout, message: `data.json: ${message}` });
    } catch (error) {
      const saved = last ? `${last.contacts.length} contacts saved` : "nothing saved";
      const alerts = await this.script(
        'return [...document.querySelectorAll("[role=alert]")].map((node) => node.textContent).filter((text) => text !== "").join(" | ")',
      ).catch(String);
      throw new Error(`${String(error)} (${saved}; alerts on the page: ${JSON.stringify(alerts)})`);
    }
  }

  /** Removes the temporary data folder (call after quit or kill). */
  async cleanUp() {
    // The web view's helper processes may still be writing their caches.
    await rm(this.dataHome, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
}

/** @param {string} file */
async function readLines(file) {
  if (!existsSync(file)) return [];
  return (await readFile(file, "utf8")).split("\n").filter((line) => line !== "");
}

