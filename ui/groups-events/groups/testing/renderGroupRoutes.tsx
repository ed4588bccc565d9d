// The groups pages inside the real layout, with a stand-in for the contact
// page, over a data store that counts as loaded.
import { Route, Routes, useParams } from "react-router-dom";
import userEvent from "@testing-library/user-event";
import type { Database } from "../../../model";
import { useDataStore } from "../../../store";
import { AppLayout } from "../../../shell/AppLayout";
import { renderInRouter } from "../../../shell/testing/harness";
import { GroupDetailPage } from "../GroupDetailPage";
import { GroupsPage } from "../GroupsPage";

function ContactStandIn() {
  return <h1>Kontakt {useParams().id}</h1>;
}

export function renderGroupRoutes(db: Database, entry: string) {
  useDataStore.setState({ db, loaded: true, loading: false, error: null });
  const probe = renderInRouter(
    <Routes>
      <Route element={<AppLayout />}>
        <Route path="groups" element={<GroupsPage />} />
        <Route path="groups/:id" element={<GroupDetailPage />} />
        <Route path="contacts/:id" element={<ContactStandIn />} />
      </Route>
    </Routes>,
    { entries: [entry] },
  );
  return { probe, user: userEvent.setup() };
}

export const dataState = () => useDataStore.getState();
