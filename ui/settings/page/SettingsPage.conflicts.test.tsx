// @vitest-environment jsdom
// The page with the real conflict queue and the real tour store.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { historyWriteChain, useHistoryStore } from "../../history";
import { installInlineWorker } from "../../import-export/background/testing/inlineWorker";
import { importFile } from "../../import-export/import/testing/fixtures";
import { contact, database } from "../../model/testing/records";
import { initialTourState, useTourStore } from "../../onboarding";
import { memoryFsForFile, resetDataStore } from "../../shell/testing/harness";
import { useDataStore } from "../../store";
import { SettingsDialogs } from "./SettingsDialogs";
import { initialSettingsDialogs, useSettingsDialogs } from "./settingsDialogsStore";
import { SettingsPage } from "./SettingsPage";

const mem = memoryFsForFile();

let uninstallWorker: () => void;
beforeAll(() => {
  uninstallWorker = installInlineWorker();
});
afterAll(() => uninstallWorker());
const initialHistory = useHistoryStore.getState();

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2026-12-15T10:00:00"));
  mem.files.clear();
});

afterEach(async () => {
  cleanup();
  useSettingsDialogs.setState(initialSettingsDialogs);
  resetDataStore();
  await historyWriteChain;
  useHistoryStore.setState(initialHistory, true);
  useTourStore.setState(initialTourState);
  vi.useRealTimers();
});

const anna = contact("anna", { firstName: "Anna", lastName: "Berg", email: "anna@example.org", phone: "0301" });
const clashing = importFile("neu.csv", "Vorname;Nachname;E-Mail;Telefon\nAnna;Berg;anna@example.org;0999\n", "text/csv") as File;

function Window({ page }: { page: boolean }) {
  return (
    <>
      {page && <SettingsPage />}
      <SettingsDialogs />
    </>
  );
}

function openPage() {
  useDataStore.setState({ db: database({ contacts: [anna] }), loaded: true, loading: false, error: null });
  useHistoryStore.setState({ ready: true });
  const view = render(<Window page />);
  fireEvent.drop(screen.getByRole("button", { name: /hierher ziehen/ }), { dataTransfer: { files: [clashing], types: ["Files"] } });
  return { user: userEvent.setup(), leavePage: () => view.rerender(<Window page={false} />) };
}

const queueTitle = "Unterschiedliche Angaben klären — 1 von 1";

describe("SettingsPage with the conflict queue", () => {
  it("hands the conflict to the queue after the report, and reports when it is settled", async () => {
    const { user } = openPage();
    await screen.findByRole("dialog", { name: "Import abgeschlossen" });
    expect(screen.queryByRole("dialog", { name: queueTitle })).toBeNull();
    await user.click(screen.getByRole("button", { name: "OK" }));

    await screen.findByRole("dialog", { name: queueTitle });
    await user.click(screen.getByRole("button", { name: "Das sind verschiedene Personen" }));
    expect(await screen.findByRole("dialog", { name: "Alles geklärt" })).toBeTruthy();
    expect(useDataStore.getState().db.contacts.map((c) => c.phone)).toEqual(["0301", "0999"]);
    expect(useDataStore.getState().db.distinctPersons).toHaveLength(1);
  });

  it("holds the queue back while the tour runs until the report's action and OK", async () => {
    useTourStore.setState({ phase: "tour" });
    const { user } = openPage();
    await screen.findByRole("dialog", { name: "Import abgeschlossen" });
    await user.click(screen.getByRole("button", { name: "Doppelte jetzt klären (1)" }));
    expect(screen.queryByRole("dialog", { name: queueTitle })).toBeNull();
    await user.click(screen.getByRole("button", { name: "OK" }));
    await waitFor(() => expect(screen.getByRole("dialog", { name: queueTitle })).toBeTruthy());

    await user.click(screen.getByRole("button", { name: "Abbrechen — übrige Person nicht importieren" }));
    expect(await screen.findByRole("dialog", { name: "Import beendet" })).toBeTruthy();
    expect(useDataStore.getState().db.contacts).toEqual([anna]);
  });

  it("keeps the conflicts of a report closed with OK during the tour: the queue comes when the tour is over, on any page", async () => {
    useTourStore.setState({ phase: "tour" });
    const { user, leavePage } = openPage();
    await screen.findByRole("dialog", { name: "Import abgeschlossen" });
    await user.click(screen.getByRole("button", { name: "OK" }));
    leavePage();
    act(() => useTourStore.setState({ phase: "done" }));
    expect(screen.queryByRole("dialog", { name: queueTitle })).toBeNull();

    act(() => useTourStore.setState({ phase: "idle" }));
    await screen.findByRole("dialog", { name: queueTitle });
    await user.click(screen.getByRole("button", { name: "Das sind verschiedene Personen" }));
    expect(await screen.findByRole("dialog", { name: "Alles geklärt" })).toBeTruthy();
    expect(useDataStore.getState().db.contacts.map((c) => c.phone)).toEqual(["0301", "0999"]);
  });
});
