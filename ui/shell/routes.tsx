import { Navigate, Route, Routes } from "react-router-dom";
import { ContactDetailPage, ContactsPage } from "../contacts";
import { HistoryPage } from "../settings/history";
import { AppLayout } from "./AppLayout";
import { PagePlaceholder } from "./PagePlaceholder";

const toContacts = <Navigate to="/contacts" replace />;

/** Every page, inside the one layout route. Paths live in the URL fragment. */
export function AppRoutes() {
  return (
    <Routes>
      <Route element={<AppLayout />}>
        <Route index element={toContacts} />
        <Route path="contacts" element={<ContactsPage />} />
        <Route path="contacts/:id" element={<ContactDetailPage />} />
        <Route path="groups" element={<PagePlaceholder title="Gruppen" />} />
        <Route path="groups/:id" element={<PagePlaceholder title="Gruppe" />} />
        <Route path="events" element={<PagePlaceholder title="Events" />} />
        <Route path="events/:id" element={<PagePlaceholder title="Event" />} />
        <Route path="history" element={<HistoryPage />} />
        <Route path="settings" element={<PagePlaceholder title="Einstellungen" />} />
        <Route path="*" element={toContacts} />
      </Route>
    </Routes>
  );
}
