import type { ReactNode } from "react";
import { Link } from "react-router-dom";
import { ArrowLeft } from "lucide-react";
import { restoreViewState } from "./navigation";

/** The way back from a record's page to its list, which comes back as it was
 * left. */
export function BackLink({ to, children }: { to: string; children: ReactNode }) {
  return (
    <Link
      to={to}
      state={restoreViewState}
      className="inline-flex items-center gap-1.5 text-sm font-medium text-slate-600 hover:text-slate-900"
    >
      <ArrowLeft size={16} aria-hidden="true" />
      {children}
    </Link>
  );
}

/** A record's page for an id that names no record: only the way back. */
export function RecordNotFound({ backTo, message }: { backTo: string; message: string }) {
  return (
    <div className="mx-auto flex max-w-4xl flex-col gap-3 px-8 py-6">
      <BackLink to={backTo}>Zurück</BackLink>
      <p className="text-sm text-slate-600">{message}</p>
    </div>
  );
}
