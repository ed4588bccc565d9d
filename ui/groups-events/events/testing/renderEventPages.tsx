// Renders the event pages inside the real layout, so that the undo toast
// and the global shortcuts take part, over a data store that counts as
// loaded.
import { Route, Routes } from "react-router-dom";
import userEvent from "@testing-library/user-event";
import type { Database } from "../../../model";
import { useDataStore } from "../../../store";
import { AppLayout } from "../../../shell/AppLayout";
import { renderInRouter, type Probe } from "../../../shell/testing/harness";
import { EventDetailPage, EventsPage } from "../index";

function Stand({ name }: { name: string }) {
  return <h1>{name}</h1>;
}

export function renderEventPages(db: Database, path: string): { probe: Probe; user: ReturnType<typeof userEvent.setup> } {
  useDataStore.setState({ db, loaded: true, loading: false, error: null });
  const probe = renderInRouter(
    <Routes>
      <Route element={<AppLayout />}>
        <Route path="events" element={<EventsPage />} />
        <Route path="events/:id" element={<EventDetailPage />} />
        <Route path="*" element={<Stand name="Andere Seite" />} />
      </Route>
    </Routes>,
    { entries: [path] },
  );
  return { probe, user: userEvent.setup() };
}
