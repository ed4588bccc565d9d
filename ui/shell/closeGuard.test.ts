import { afterEach, describe, expect, it, vi } from "vitest";
import { deliverEvent } from "../bridge/events";
import { setTransport, type InvokeArgs } from "../bridge/invoke";
import { CLOSE_REQUESTED_EVENT, getCurrentWindow, type CloseRequestedEvent } from "../bridge/window";
import { slowMachineWait } from "../testing/slowMachine";
import { createCloseGuard } from "./closeGuard";

afterEach(() => setTransport(null));

function closeRequest(): CloseRequestedEvent & { prevented: () => boolean } {
  let prevented = false;
  return {
    preventDefault: () => {
      prevented = true;
    },
    isPreventDefault: () => prevented,
    prevented: () => prevented,
  };
}

/** A promise the test settles by hand. */
function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("close guard decisions", () => {
  it.each([
    { saved: true, answer: undefined, asks: false, closes: true },
    { saved: false, answer: true, asks: true, closes: true },
    { saved: false, answer: false, asks: true, closes: false },
  ])("saved $saved, answer $answer: asks $asks, closes $closes", async ({ saved, answer, asks, closes }) => {
    const destroyWindow = vi.fn(async () => {});
    const confirmClose = vi.fn(async () => answer ?? true);
    const guard = createCloseGuard({ flushSave: async () => saved, destroyWindow, confirmClose });
    const request = closeRequest();
    guard(request);
    expect(request.prevented()).toBe(true);
    await settle();
    expect(confirmClose).toHaveBeenCalledTimes(asks ? 1 : 0);
    expect(destroyWindow).toHaveBeenCalledTimes(closes ? 1 : 0);
  });

  it("closes when the question cannot be shown", async () => {
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    const destroyWindow = vi.fn(async () => {});
    const guard = createCloseGuard({
      flushSave: async () => false,
      destroyWindow,
      confirmClose: () => Promise.reject(new Error("kein Dialog")),
    });
    guard(closeRequest());
    await settle();
    expect(log).toHaveBeenCalledWith("Rückfrage beim Schließen fehlgeschlagen", expect.any(Error));
    expect(destroyWindow).toHaveBeenCalledTimes(1);
  });

  it("ignores a second request while the first is still running, and takes the next one after", async () => {
    const save = deferred<boolean>();
    const flushSave = vi.fn(() => save.promise);
    const answer = deferred<boolean>();
    const confirmClose = vi.fn(() => answer.promise);
    const destroyWindow = vi.fn(async () => {});
    const guard = createCloseGuard({ flushSave, destroyWindow, confirmClose });

    guard(closeRequest());
    const second = closeRequest();
    guard(second);
    expect(second.prevented()).toBe(true);
    save.resolve(false);
    await settle();
    guard(closeRequest());
    await settle();
    expect(flushSave).toHaveBeenCalledTimes(1);
    expect(confirmClose).toHaveBeenCalledTimes(1);

    answer.resolve(false);
    await settle();
    expect(destroyWindow).not.toHaveBeenCalled();

    flushSave.mockResolvedValue(true);
    guard(closeRequest());
    await settle();
    expect(flushSave).toHaveBeenCalledTimes(2);
    expect(destroyWindow).toHaveBeenCalledTimes(1);
  });
});

describe("close guard on the bridge", () => {
  it("asks with the warning box and destroys the window after the user chose to close", async () => {
    const calls: Array<[string, InvokeArgs]> = [];
    setTransport(async (command, args) => {
      calls.push([command, args]);
      if (command === "plugin:event|listen") return 7;
      if (command === "plugin:dialog|message") return "Trotzdem schließen";
      return null;
    });
    const appWindow = getCurrentWindow();
    const unlisten = await appWindow.onCloseRequested(
      createCloseGuard({ flushSave: async () => false, destroyWindow: () => appWindow.destroy() }),
    );

    deliverEvent(CLOSE_REQUESTED_EVENT, null);
    await vi.waitFor(() => expect(calls.map(([command]) => command)).toContain("plugin:window|destroy"), slowMachineWait);

    expect(calls.slice(1)).toEqual([
      [
        "plugin:dialog|message",
        {
          message:
            "Die letzten Änderungen konnten nicht auf die Festplatte geschrieben werden. Wenn du jetzt schließt, gehen sie verloren.\n\nEmpfehlung: zurück zur App und unter Einstellungen ein Backup exportieren.",
          title: "Ungespeicherte Änderungen",
          kind: "warning",
          buttons: { OkCancelCustom: ["Trotzdem schließen", "Zurück zur App"] },
        },
      ],
      ["plugin:window|destroy", { label: "main" }],
    ]);
    await unlisten();
  });
});
