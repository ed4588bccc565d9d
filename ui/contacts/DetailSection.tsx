import type { ReactNode } from "react";
import type { LucideIcon } from "lucide-react";
import { Card } from "../shell/kit";

export function DetailSection({ title, children }: { title: string; children?: ReactNode }) {
  return (
    <Card>
      <h2 className="mb-4 text-[11px] font-semibold uppercase tracking-wider text-slate-500">{title}</h2>
      <div className="flex flex-col gap-4">{children}</div>
    </Card>
  );
}

export function DetailRow({ icon: Icon, label, children }: { icon: LucideIcon; label: string; children?: ReactNode }) {
  return (
    <div className="flex items-start gap-3">
      <Icon size={16} aria-hidden="true" className="mt-0.5 shrink-0 text-slate-400" />
      <div className="min-w-0">
        <div className="text-[11px] font-semibold uppercase tracking-wider text-slate-500">{label}</div>
        <div className="mt-0.5 break-words text-sm text-slate-900">{children}</div>
      </div>
    </div>
  );
}
