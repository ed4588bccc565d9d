import { Navigate, Route, Routes } from "react-router-dom";
import { ContactDetailPage, ContactsPage } from "../contacts";
import { EventDetailPage, EventsPage, GroupDetailPage, GroupsPage } from "../groups-events";
import { HistoryPage, SettingsPage } from "../settings";
import { AppLayout } from "../shell/AppLayout";
import { shortcutsAllowed } from "./onboardingSeam";

const toContacts = <Navigate to="/contacts" replace />;

/** Every page, inside the one layout route. Paths live in the URL fragment. */
export function AppRoutes() {
  return (
    <Routes>
      <Route element={<AppLayout shortcutsAllowed={shortcutsAllowed} />}>
        <Route index element={toContacts} />
        <Route path="contacts" element={<ContactsPage />} />
        <Route path="contacts/:id" element={<ContactDetailPage />} />
        <Route path="groups" element={<GroupsPage />} />
        <Route path="groups/:id" element={<GroupDetailPage />} />
        <Route path="events" element={<EventsPage />} />
        <Route path="events/:id" element={<EventDetailPage />} />
        <Route path="history" element={<HistoryPage />} />
        <Route path="settings" element={<SettingsPage />} />
        <Route path="*" element={toContacts} />
      </Route>
    </Routes>
  );
}
