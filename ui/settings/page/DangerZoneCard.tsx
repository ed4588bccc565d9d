import { Trash2 } from "lucide-react";
import { Button } from "../../shell/kit";
import { SettingsCardHeader } from "../SettingsCardHeader";

export function DangerZoneCard({ onDeleteAll }: { onDeleteAll: () => void }) {
  return (
    <section className="rounded-2xl border border-rose-200 bg-rose-50/60 p-5 shadow-soft">
      <SettingsCardHeader
        icon={<Trash2 size={18} aria-hidden="true" />}
        tileClassName="bg-rose-100 text-rose-600"
        title="Gefahrenzone"
        subtitle="Löscht alles auf einmal."
      />
      <div className="mt-4">
        <Button variant="danger" onClick={onDeleteAll}>
          <Trash2 size={16} aria-hidden="true" />
          Alle Daten löschen
        </Button>
      </div>
    </section>
  );
}
