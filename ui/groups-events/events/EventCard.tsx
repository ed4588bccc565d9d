import { Link } from "react-router-dom";
import { Calendar, MapPin, Users } from "lucide-react";
import { formatStoredTime, type Event } from "../../model";
import { joinClasses } from "../../shell/kit";
import { cardDateFormat } from "./eventDates";

export interface EventCardProps {
  event: Event;
  participants: number;
  past: boolean;
}

export function EventCard({ event, participants, past }: EventCardProps) {
  return (
    <Link
      to={`/events/${encodeURIComponent(event.id)}`}
      className={joinClasses(
        "flex w-full flex-col gap-2 rounded-2xl border border-edge bg-white p-5 shadow-soft transition-all duration-200 ease-brand hover:-translate-y-0.5 hover:shadow-lift",
        past ? "opacity-70" : "hover:border-indigo-200",
      )}
    >
      <div className="flex items-center justify-between gap-3">
        <span className="inline-flex items-center gap-1.5 rounded-full bg-brand-tint px-2.5 py-1 text-xs font-semibold text-indigo-700">
          <Calendar size={13} aria-hidden="true" />
          {formatStoredTime(cardDateFormat, event.eventDate)}
        </span>
        {past && <span className="text-[10px] font-semibold uppercase tracking-wider text-slate-500">vergangen</span>}
      </div>
      <h2 className="break-words font-display text-base font-semibold tracking-tight text-slate-900">{event.name}</h2>
      {event.location && (
        <p className="flex items-center gap-1.5 text-sm text-slate-600">
          <MapPin size={14} aria-hidden="true" className="shrink-0" />
          <span className="truncate">{event.location}</span>
        </p>
      )}
      {event.description && <p className="line-clamp-2 text-sm text-slate-500">{event.description}</p>}
      <p className="mt-auto flex items-center gap-1.5 pt-1 text-xs font-medium text-slate-600">
        <Users size={14} aria-hidden="true" />
        {participants} Teilnehmer
      </p>
    </Link>
  );
}
