import { Trash2 } from "lucide-react";
import { Button } from "../../shell/kit";
import { historySizeLine } from "./historyTexts";

export interface HistoryFooterProps {
  count: number;
  bytes: number;
  onClear: () => void;
}

export function HistoryFooter({ count, bytes, onClear }: HistoryFooterProps) {
  return (
    <footer className="flex items-center justify-between gap-4 rounded-2xl border border-edge bg-white px-5 py-3 text-xs text-slate-500 shadow-soft">
      <p>{historySizeLine(count, bytes)}</p>
      <Button variant="ghost" size="sm" onClick={onClear}>
        <Trash2 size={14} aria-hidden="true" />
        Verlauf löschen
      </Button>
    </footer>
  );
}
