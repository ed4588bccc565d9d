// The real route table in a memory router, for tests of whole pages.
import { useDataStore } from "../../store";
import { renderInRouter, type Probe } from "../../shell/testing/harness";
import { AppRoutes } from "../routes";

/** The real route table over a data store that counts as loaded. */
export function renderApp(options?: { entries?: string[]; index?: number }): Probe {
  useDataStore.setState({ loaded: true, loading: false, error: null });
  return renderInRouter(<AppRoutes />, options);
}
