// @vitest-environment jsdom
import { StrictMode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from "vitest";
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { setTransport, type InvokeArgs } from "../../bridge/invoke";
import type { DownloadEvent, UpdateInfo } from "../../bridge/updater";
import { forgetUpdateCheck } from "./updateCheck";
import { UpdatePanel } from "./UpdatePanel";

const offered: UpdateInfo = {
  rid: 7,
  currentVersion: "1.41.0",
  version: "1.42.0",
  date: "2026-12-01T09:00:00Z",
  body: "Fehlerbehebungen",
  rawJson: {},
};

interface Pending {
  resolve: (value: unknown) => void;
  reject: (error: unknown) => void;
}

/** A host stand-in for the updater and process commands. Each call waits
 * until the test settles it, so every step in between can be looked at. */
class FakeHost {
  readonly calls: { command: string; args: InvokeArgs }[] = [];
  private readonly pending = new Map<string, Pending>();
  private channelId: number | null = null;

  install(): void {
    setTransport((command, args) => {
      this.calls.push({ command, args });
      if (command === "plugin:updater|download_and_install") this.channelId = args.onEvent as number;
      return new Promise((resolve, reject) => this.pending.set(command, { resolve, reject }));
    });
  }

  commands(): string[] {
    return this.calls.map((call) => call.command);
  }

  async answer(command: string, value: unknown): Promise<void> {
    await act(async () => this.take(command).resolve(value));
  }

  async fail(command: string, error: string): Promise<void> {
    await act(async () => this.take(command).reject(error));
  }

  /** Sends a download event on the channel, as the host does. */
  emit(event: DownloadEvent): void {
    if (this.channelId === null) throw new Error("no download running");
    const id = this.channelId;
    act(() => window.__PELLAVO_IPC__?.channel(id, event));
  }

  private take(command: string): Pending {
    const waiting = this.pending.get(command);
    if (!waiting) throw new Error(`${command} was not called`);
    this.pending.delete(command);
    return waiting;
  }
}

const CHECK = "plugin:updater|check";
const INSTALL = "plugin:updater|download_and_install";
const RESTART = "plugin:process|restart";

let host: FakeHost;
let consoleError: MockInstance<typeof console.error>;

beforeEach(() => {
  forgetUpdateCheck();
  host = new FakeHost();
  host.install();
  consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  cleanup();
  setTransport(null);
  consoleError.mockRestore();
});

/** Under strict mode, as the app runs, whose effects run twice. */
async function showOffer(): Promise<void> {
  render(
    <StrictMode>
      <UpdatePanel />
    </StrictMode>,
  );
  await host.answer(CHECK, offered);
}

function statusText(): string {
  return screen.getByRole("region", { name: "Update verfügbar: Version 1.42.0" }).textContent ?? "";
}

function barWidth(): string {
  return screen.getByTestId("update-progress-fill").style.width;
}

describe("update panel", () => {
  it("shows nothing when no newer version is offered", async () => {
    const { container } = render(<UpdatePanel />);
    expect(host.commands()).toEqual([CHECK]);
    expect(host.calls[0].args).toEqual({});
    await host.answer(CHECK, null);
    expect(container.innerHTML).toBe("");
    expect(consoleError).not.toHaveBeenCalled();
  });

  it("offers the update and does nothing further until the user agrees", async () => {
    await showOffer();
    expect(statusText()).toContain("Wird geladen, danach startet die App neu. Deine Daten bleiben erhalten.");
    expect(screen.getByRole("button", { name: "Jetzt aktualisieren" })).not.toBeNull();
    await act(async () => {});
    expect(host.commands()).toEqual([CHECK]);
  });

  it("downloads with progress, and restarts only once the install has finished", async () => {
    await showOffer();
    fireEvent.click(screen.getByRole("button", { name: "Jetzt aktualisieren" }));
    expect(host.calls[1]).toEqual({ command: INSTALL, args: { rid: 7, onEvent: expect.any(Number) } });
    expect(screen.queryByRole("button")).toBeNull();
    expect(barWidth()).toBe("0%");

    host.emit({ event: "Started", data: { contentLength: 1000 } });
    const seen: [string, string][] = [];
    for (const chunkLength of [333, 333, 334]) {
      host.emit({ event: "Progress", data: { chunkLength } });
      seen.push([barWidth(), screen.getByText(/^Lädt…/).textContent ?? ""]);
    }
    expect(seen).toEqual([
      ["33%", "Lädt… 33 %"],
      ["67%", "Lädt… 67 %"],
      ["100%", "Lädt… 100 %"],
    ]);
    host.emit({ event: "Finished" });
    expect(host.commands()).toEqual([CHECK, INSTALL]);

    await host.answer(INSTALL, null);
    expect(host.commands()).toEqual([CHECK, INSTALL, RESTART]);
    expect(host.calls[2].args).toEqual({});
    expect(statusText()).toContain("Starte neu…");
    expect(consoleError).not.toHaveBeenCalled();
  });

  it("shows the bar at 0 and no number when the size is unknown", async () => {
    await showOffer();
    fireEvent.click(screen.getByRole("button", { name: "Jetzt aktualisieren" }));
    host.emit({ event: "Started", data: {} });
    host.emit({ event: "Progress", data: { chunkLength: 4096 } });
    expect(barWidth()).toBe("0%");
    expect(screen.getByText(/^Lädt…/).textContent).toBe("Lädt… ");
  });

  it("starts one download for a double click", async () => {
    await showOffer();
    const button = screen.getByRole("button", { name: "Jetzt aktualisieren" });
    fireEvent.click(button);
    fireEvent.click(button);
    expect(host.commands()).toEqual([CHECK, INSTALL]);
  });

  it.each([
    ["the download or signature check fails", [] as string[], "Signatur des Updates ist ungültig."],
    ["the restart fails", [INSTALL], "Neustart fehlgeschlagen."],
  ])("shows the error and no button when %s", async (_case, succeeding, error) => {
    await showOffer();
    fireEvent.click(screen.getByRole("button", { name: "Jetzt aktualisieren" }));
    for (const command of succeeding) await host.answer(command, null);
    await host.fail(succeeding.length === 0 ? INSTALL : RESTART, error);

    expect(statusText()).toContain("Update fehlgeschlagen — beim nächsten Start wird es erneut versucht.");
    expect(screen.queryByRole("button")).toBeNull();
    expect(screen.queryByRole("progressbar")).toBeNull();
    expect(consoleError).toHaveBeenCalledWith("Update fehlgeschlagen:", error);
    if (succeeding.length === 0) expect(host.commands()).not.toContain(RESTART);
  });

  it("keeps a failed check quiet apart from the console line, and does not retry it", async () => {
    const first = render(<UpdatePanel />);
    await host.fail(CHECK, "Update-Server nicht erreichbar.");
    expect(first.container.innerHTML).toBe("");
    expect(consoleError).toHaveBeenCalledWith("Update-Check fehlgeschlagen:", "Update-Server nicht erreichbar.");

    first.unmount();
    const second = render(<UpdatePanel />);
    await act(async () => {});
    expect(second.container.innerHTML).toBe("");
    expect(host.commands()).toEqual([CHECK]);
  });

  it("takes the same check again when mounted anew, without a second request", async () => {
    const first = render(<UpdatePanel />);
    first.unmount();
    await host.answer(CHECK, offered);

    render(<UpdatePanel />);
    await act(async () => {});
    expect(screen.getByRole("button", { name: "Jetzt aktualisieren" })).not.toBeNull();
    expect(host.commands()).toEqual([CHECK]);
  });
});
