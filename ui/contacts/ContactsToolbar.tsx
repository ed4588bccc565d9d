import { forwardRef } from "react";
import { Archive, Search, X } from "lucide-react";
import { shortcutCaps } from "../shell";
import { Button, KeyCaps, joinClasses, textFieldCalmClasses, textFieldClasses } from "../shell/kit";

export interface ContactsToolbarProps {
  search: string;
  onSearch: (text: string) => void;
  showArchived: boolean;
  onToggleArchived: () => void;
  canReset: boolean;
  onReset: () => void;
}

// The kit's text field, with room for the magnifier and the key caps.
const searchFieldClasses = joinClasses(
  textFieldClasses,
  textFieldCalmClasses,
  "w-full pl-9 pr-14 [&::-webkit-search-cancel-button]:hidden",
);

/** The search box, the archive toggle and the reset of the filter. */
export const ContactsToolbar = forwardRef<HTMLInputElement, ContactsToolbarProps>(function ContactsToolbar(
  { search, onSearch, showArchived, onToggleArchived, canReset, onReset },
  searchRef,
) {
  return (
    <div className="flex flex-wrap items-center gap-2">
      <div data-tour="search" className="relative min-w-[16rem] flex-1">
        <Search size={16} aria-hidden="true" className="pointer-events-none absolute left-3 top-1/2 -translate-y-1/2 text-slate-400" />
        <input
          ref={searchRef}
          type="search"
          aria-label="Kontakte durchsuchen"
          value={search}
          placeholder="Suchen nach Name, E-Mail, Telefon, Firma, Gruppe…"
          onChange={(event) => onSearch(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Escape") {
              event.preventDefault();
              onSearch("");
            }
          }}
          className={searchFieldClasses}
        />
        {search === "" && <KeyCaps caps={shortcutCaps("search")} className="pointer-events-none absolute right-3 top-1/2 -translate-y-1/2" />}
      </div>
      <Button
        data-tour="archive-filter"
        size="sm"
        variant={showArchived ? "primary" : "secondary"}
        aria-pressed={showArchived}
        title="Archivierte Kontakte zusätzlich anzeigen"
        onClick={onToggleArchived}
      >
        <Archive size={14} aria-hidden="true" />
        Archivierte
      </Button>
      {canReset && (
        <Button size="sm" variant="ghost" onClick={onReset}>
          <X size={14} aria-hidden="true" />
          Filter zurücksetzen
        </Button>
      )}
    </div>
  );
});
