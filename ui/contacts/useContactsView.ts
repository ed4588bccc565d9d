import { useEffect, useState } from "react";
import { useShouldRestoreView } from "../shell";
import { contactRowsStep, defaultContactsView, savedContactsView, type ContactsViewState, type SortKey } from "./contactsView";

export interface ContactsViewActions {
  setSearch: (search: string) => void;
  toggleGroup: (groupId: string) => void;
  toggleArchived: () => void;
  sortBy: (key: SortKey) => void;
  showMore: () => void;
  showAll: (total: number) => void;
  reset: () => void;
}

/** The list's six view fields: the remembered ones after a back or forward
 * step or a link back to the list, else the defaults. Decided once, at mount;
 * every value is remembered from then on. Any change but paging shows the
 * first rows again. */
export function useContactsView(): [ContactsViewState, ContactsViewActions] {
  const restore = useShouldRestoreView();
  const [view, setView] = useState<ContactsViewState>(() =>
    restore && savedContactsView.current !== null ? savedContactsView.current : defaultContactsView(),
  );

  useEffect(() => {
    savedContactsView.current = view;
  }, [view]);

  const [actions] = useState<ContactsViewActions>(() => {
    const refilter = (change: (view: ContactsViewState) => Partial<ContactsViewState>) =>
      setView((current) => ({ ...current, ...change(current), visible: contactRowsStep }));
    return {
      setSearch: (search) => setView((current) => (current.search === search ? current : { ...current, search, visible: contactRowsStep })),
      toggleGroup: (groupId) =>
        refilter((current) => {
          const activeGroups = new Set(current.activeGroups);
          if (!activeGroups.delete(groupId)) activeGroups.add(groupId);
          return { activeGroups };
        }),
      toggleArchived: () => refilter((current) => ({ showArchived: !current.showArchived })),
      sortBy: (key) =>
        refilter((current) =>
          current.sortKey === key ? { sortDir: current.sortDir === "asc" ? "desc" : "asc" } : { sortKey: key, sortDir: "asc" },
        ),
      showMore: () => setView((current) => ({ ...current, visible: current.visible + contactRowsStep })),
      showAll: (total) => setView((current) => ({ ...current, visible: total })),
      reset: () => refilter(() => ({ search: "", activeGroups: new Set(), showArchived: false })),
    };
  });

  return [view, actions];
}
