import { Button } from "../shell/kit";
import { contactRowsStep } from "./contactsView";

export interface PagingLineProps {
  shown: number;
  total: number;
  onMore: () => void;
  onAll: () => void;
  /** Set while the rows beyond those shown wait for the list's order. */
  ordering?: boolean;
}

export function PagingLine({ shown, total, onMore, onAll, ordering = false }: PagingLineProps) {
  if (ordering) {
    return (
      <p role="status" aria-busy="true" className="py-2 text-center text-sm text-slate-500">
        Die Liste wird sortiert …
      </p>
    );
  }
  if (total <= shown) return null;
  const more = Math.min(contactRowsStep, total - shown);
  return (
    <div className="flex items-center justify-center gap-3 py-2 text-sm text-slate-500">
      <span>
        {shown} von {total} angezeigt
      </span>
      <Button size="sm" variant="secondary" onClick={onMore}>
        Weitere {more} anzeigen
      </Button>
      <Button size="sm" variant="ghost" onClick={onAll}>
        Alle anzeigen
      </Button>
    </div>
  );
}
