import { Card } from "../../shell/kit";
import { useDataStore } from "../../store";

function Figure({ term, value }: { term: string; value: number }) {
  return (
    <div className="flex flex-col">
      <dt className="text-xs text-slate-500">{term}</dt>
      <dd className="font-display text-2xl font-semibold tracking-[-0.02em] text-slate-900">{value}</dd>
    </div>
  );
}

/** "Statistik": contacts (archived ones included), groups and events. */
export function StatisticsCard() {
  const contacts = useDataStore((state) => state.db.contacts.length);
  const groups = useDataStore((state) => state.db.groups.length);
  const events = useDataStore((state) => state.db.events.length);
  return (
    <Card aria-labelledby="settings-statistics">
      <h2 id="settings-statistics" className="font-display text-base font-semibold tracking-[-0.01em] text-slate-900">
        Statistik
      </h2>
      <dl className="mt-3 grid grid-cols-3 gap-4">
        <Figure term="Kontakte" value={contacts} />
        <Figure term="Gruppen" value={groups} />
        <Figure term="Events" value={events} />
      </dl>
    </Card>
  );
}
