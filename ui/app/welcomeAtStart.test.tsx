// @vitest-environment jsdom
// The app root asks for the welcome once the database has loaded; the
// shortcuts stay off while the onboarding shows.
import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from "vitest";
import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { flushSave } from "../store";
import { App } from "./App";
import { welcomeSettledAttribute } from "./onboardingSeam";
import { memoryFsForFile, renderInRouter, resetDataStore, type Probe } from "../shell/testing/harness";
import { initialTourState, useTourStore } from "../onboarding";
import { slowMachineWait } from "../testing/slowMachine";

const mem = memoryFsForFile();
let consoleError: MockInstance<typeof console.error>;

beforeEach(() => {
  mem.files.clear();
  useTourStore.setState(initialTourState);
  consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(async () => {
  await flushSave();
  cleanup();
  resetDataStore();
  vi.restoreAllMocks();
  document.body.innerHTML = "";
});

/** A start of the program: a fresh store that loads from the files. */
async function start(): Promise<Probe> {
  cleanup();
  resetDataStore();
  useTourStore.setState(initialTourState);
  document.documentElement.removeAttribute(welcomeSettledAttribute);
  const probe = renderInRouter(<App />);
  await screen.findByRole("navigation");
  // The page marks when it has decided on the welcome.
  await vi.waitFor(() => expect(document.documentElement.hasAttribute(welcomeSettledAttribute)).toBe(true), slowMachineWait);
  await act(async () => {});
  return probe;
}

const welcome = () => screen.queryByRole("dialog", { name: "Willkommen bei Pellavo." });

describe("welcome at start", () => {
  it("opens once after loading without a marker; after „Später“ the next start shows none", async () => {
    await start();
    expect(welcome()).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Später" }));
    await vi.waitFor(() => expect(mem.readText("onboarding.json")).toBeDefined(), slowMachineWait);
    await start();
    expect(welcome()).toBeNull();
    expect(useTourStore.getState().phase).toBe("idle");
  });

  it.each([
    { name: "seenTour as a text", text: '{"seenTour": "ja"}' },
    { name: "an array", text: "[]" },
    { name: "null", text: "null" },
  ])("a marker with $name counts as missing", async ({ text }) => {
    mem.writeText("onboarding.json", text);
    await start();
    expect(welcome()).toBeTruthy();
  });

  it("a broken marker counts as present: no welcome, one console line", async () => {
    mem.writeText("onboarding.json", "{kaputt");
    await start();
    expect(welcome()).toBeNull();
    const lines = consoleError.mock.calls.filter((call) => call[0] === "Onboarding-Status nicht lesbar:");
    expect(lines).toHaveLength(1);
  });

  it("a marker that cannot be written does not hold the tour back", async () => {
    mem.failWhen((call) => (call.command === "write_text_file" && call.args.path === "onboarding.json" ? "EACCES" : undefined));
    await start();
    fireEvent.click(screen.getByRole("button", { name: "Meine Kontakte laden" }));
    expect(useTourStore.getState().phase).toBe("tour");
    await vi.waitFor(
      () => expect(consoleError).toHaveBeenCalledWith("Onboarding-Markierung nicht schreibbar:", expect.stringContaining("Permission denied")),
      slowMachineWait,
    );
  });
});

describe("shortcuts during the onboarding", () => {
  function ctrl(key: string): void {
    act(() => {
      fireEvent.keyDown(document.body, { key, ctrlKey: true });
    });
  }

  it("are off during the welcome, the tour and its finish dialog, and on again after", async () => {
    mem.writeText("onboarding.json", '{"seenTour": 1}');
    const probe = await start();
    expect(probe.path()).toBe("/contacts");

    act(() => useTourStore.getState().openWelcome());
    ctrl("2");
    expect(probe.path()).toBe("/contacts");

    fireEvent.click(screen.getByRole("button", { name: "Meine Kontakte laden" }));
    expect(probe.path()).toBe("/settings");
    ctrl("1");
    ctrl("4");
    expect(probe.path()).toBe("/settings");

    act(() => useTourStore.getState().finish());
    ctrl("2");
    expect(probe.path()).toBe("/settings");

    fireEvent.click(screen.getByRole("button", { name: "Los geht's" }));
    ctrl("2");
    expect(probe.path()).toBe("/groups");
  });
});
