import { useId } from "react";
import { Check, Link2, RotateCcw, Save, Sparkles, type LucideIcon } from "lucide-react";
import { Button } from "../../shell/kit";
import { OnboardingLayer } from "./OnboardingLayer";
import { SerifAccent } from "./SerifAccent";

export interface TourFinishDialogProps {
  /** The sample data added for the tour have been taken out again. */
  demoRemoved: boolean;
  onClose: () => void;
}

interface FinishCard {
  icon: LucideIcon;
  title: string;
  text: string;
  delayMs: number;
}

export const finishCards: readonly FinishCard[] = [
  { icon: Link2, title: "Jede Person nur einmal", text: "Gruppen und Events zeigen auf sie. Einmal ändern reicht.", delayMs: 60 },
  { icon: Save, title: "Kein Speichern nötig", text: "Gespeichert wird automatisch, gesichert täglich.", delayMs: 130 },
  {
    icon: RotateCcw,
    title: "Fehler sind erlaubt",
    text: "Nach dem Löschen erscheint unten 15 Sekunden lang „Rückgängig“.",
    delayMs: 200,
  },
];

export function TourFinishDialog({ demoRemoved, onClose }: TourFinishDialogProps) {
  const titleId = useId();
  return (
    <OnboardingLayer labelledBy={titleId}>
      <header className="relative overflow-hidden bg-gradient-to-br from-teal-50 via-white to-indigo-50 px-8 pb-6 pt-8">
        <div aria-hidden="true" className="pointer-events-none absolute -left-14 -top-16 h-52 w-52 rounded-full bg-teal-300/40 blur-3xl" />
        <div className="relative">
          <div className="flex h-14 w-14 items-center justify-center rounded-2xl bg-teal-500 text-white shadow-[0_8px_24px_-6px_rgba(20,184,166,0.5)]">
            <Check size={28} strokeWidth={3} aria-hidden="true" className="animate-pop-in" />
          </div>
          <h2 id={titleId} className="mt-5 font-display text-3xl font-semibold tracking-tight text-slate-900">
            Das war <SerifAccent>alles.</SerifAccent>
          </h2>
          <p className="mt-2 text-base text-slate-600">Drei Dinge, die du dir merken solltest:</p>
        </div>
      </header>

      <div className="grid gap-3 px-8 py-6 sm:grid-cols-3">
        {finishCards.map(({ icon: Icon, title, text, delayMs }) => (
          <div
            key={title}
            className="animate-fade-up rounded-2xl border border-edge bg-white p-4 shadow-soft"
            style={{ animationDelay: `${delayMs}ms` }}
          >
            <span className="flex h-9 w-9 items-center justify-center rounded-xl border border-brand-edge bg-brand-tint text-brand">
              <Icon size={18} aria-hidden="true" />
            </span>
            <h3 className="mt-3 font-display text-sm font-semibold text-slate-900">{title}</h3>
            <p className="mt-1 text-xs leading-relaxed text-slate-600">{text}</p>
          </div>
        ))}
      </div>

      {demoRemoved && (
        <div className="mx-8 mb-6 flex items-start gap-2 rounded-xl border border-teal-200 bg-teal-50 p-3 text-sm text-teal-800">
          <Sparkles size={16} aria-hidden="true" className="mt-0.5 shrink-0 text-teal-600" />
          <p>Die erfundenen Personen sind wieder weg. Leg los mit „Neuer Kontakt“ oben rechts.</p>
        </div>
      )}

      <footer className="border-t border-edge-soft bg-canvas px-8 pb-6 pt-5">
        <Button size="lg" className="w-full" autoFocus onClick={onClose}>
          Los geht's
        </Button>
        <p className="mt-2 text-center text-xs text-slate-500">Nochmal ansehen: Einstellungen → Erste Schritte.</p>
      </footer>
    </OnboardingLayer>
  );
}
