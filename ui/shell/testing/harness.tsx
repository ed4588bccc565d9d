// Renders the shell in a memory router, with a probe that shows the current
// location and can navigate as the pages would.
import { useEffect, type ReactNode } from "react";
import { MemoryRouter, Route, Routes, useLocation, useNavigate, type NavigateFunction } from "react-router-dom";
import { act, render } from "@testing-library/react";
import { afterAll, beforeAll } from "vitest";
import { MemoryFs } from "../../bridge/testing/memoryFs";
import { flushSave, useDataStore } from "../../store";
import { AppLayout } from "../AppLayout";

export interface Probe {
  path: () => string;
  /** A push (with optional state), or a step back or forward by number. */
  go: (to: string | number, state?: unknown) => void;
}

function LocationProbe({ onReady }: { onReady: (navigate: NavigateFunction) => void }) {
  const location = useLocation();
  const navigate = useNavigate();
  useEffect(() => {
    onReady(navigate);
  }, [navigate, onReady]);
  return <output data-testid="location">{location.pathname}</output>;
}

export function renderInRouter(
  children: ReactNode,
  { entries = ["/contacts"], index }: { entries?: string[]; index?: number } = {},
): Probe {
  let navigate: NavigateFunction = () => {
    throw new Error("router not ready");
  };
  const utils = render(
    <MemoryRouter initialEntries={entries} initialIndex={index ?? entries.length - 1} future={{ v7_startTransition: true, v7_relativeSplatPath: true }}>
      {children}
      <LocationProbe
        onReady={(next) => {
          navigate = next;
        }}
      />
    </MemoryRouter>,
  );
  return {
    path: () => utils.getByTestId("location").textContent ?? "",
    go: (to, state) => {
      act(() => {
        if (typeof to === "number") navigate(to);
        else navigate(to, { state });
      });
    },
  };
}

/** Stands in for every page: a tall column that names its path. */
function StandInPage() {
  const { pathname } = useLocation();
  return <h1 style={{ height: 5000 }}>{pathname}</h1>;
}

/** The layout with a stand-in page on every path, over a data store that
 * counts as loaded. */
export function renderLayout(
  options: { entries?: string[]; index?: number; shortcutsAllowed?: () => boolean } = {},
): Probe {
  const { shortcutsAllowed, ...routerOptions } = options;
  useDataStore.setState({ loaded: true, loading: false, error: null });
  return renderInRouter(
    <Routes>
      <Route element={<AppLayout shortcutsAllowed={shortcutsAllowed} />}>
        <Route path="*" element={<StandInPage />} />
      </Route>
    </Routes>,
    routerOptions,
  );
}

/** The file service stand-in for all tests of the calling file; the pending
 * save is written before it goes. */
export function memoryFsForFile(): MemoryFs {
  const mem = new MemoryFs();
  let uninstall: () => void = () => {};
  beforeAll(() => {
    uninstall = mem.install();
  });
  afterAll(async () => {
    await flushSave();
    uninstall();
  });
  return mem;
}

const initialDataState = useDataStore.getState();

/** Puts the data store back as it was when the test file started. */
export function resetDataStore(): void {
  useDataStore.setState(initialDataState, true);
}
