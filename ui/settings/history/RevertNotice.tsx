import { AlertTriangle } from "lucide-react";
import { CloseButton } from "../../shell/kit";

/** What became of a revert that could not do what was asked. */
export function RevertNotice({ text, onDismiss }: { text: string; onDismiss: () => void }) {
  return (
    <div className="mt-5 flex items-start gap-3 rounded-xl border border-amber-200 bg-amber-50 px-4 py-3 text-sm text-amber-900">
      <AlertTriangle size={16} aria-hidden="true" className="mt-0.5 shrink-0" />
      <p className="min-w-0 flex-1">{text}</p>
      <CloseButton label="Hinweis schließen" onClick={onDismiss} iconSize={14} className="h-6 w-6 rounded-md hover:bg-amber-900/10" />
    </div>
  );
}
