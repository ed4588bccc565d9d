import { useId } from "react";
import { Clock, ShieldCheck, Sparkles, Upload, Users, type LucideIcon } from "lucide-react";
import { Button, ProductInitial } from "../../shell/kit";
import { OnboardingLayer } from "./OnboardingLayer";
import { SerifAccent } from "./SerifAccent";

export interface WelcomeDialogProps {
  /** The database holds records of the user's own. */
  hasData: boolean;
  onStartOwn: () => void;
  onStartDemo: () => void;
  onSkip: () => void;
}

interface Bullet {
  icon: LucideIcon;
  text: string;
  delayMs: number;
}

export const welcomeBullets: readonly Bullet[] = [
  { icon: Users, text: "Kontakte, Gruppen und Events", delayMs: 80 },
  { icon: Clock, text: "Zwei Minuten, nur Zuschauen", delayMs: 150 },
  { icon: ShieldCheck, text: "Warum nichts kaputtgehen kann", delayMs: 220 },
];

export function WelcomeDialog({ hasData, onStartOwn, onStartDemo, onSkip }: WelcomeDialogProps) {
  const titleId = useId();
  return (
    <OnboardingLayer labelledBy={titleId}>
      <header className="relative overflow-hidden bg-gradient-to-br from-indigo-50 via-white to-violet-50 px-8 pb-7 pt-9">
        <div aria-hidden="true" className="pointer-events-none absolute -left-16 -top-20 h-56 w-56 rounded-full bg-indigo-300/40 blur-3xl" />
        <div aria-hidden="true" className="pointer-events-none absolute -right-12 -top-10 h-48 w-48 rounded-full bg-violet-300/40 blur-3xl" />
        <div className="relative">
          <div className="flex h-16 w-16 animate-float items-center justify-center rounded-2xl bg-gradient-to-br from-indigo-600 to-violet-600 text-white shadow-glow">
            <ProductInitial className="h-8 w-[1.2rem] overflow-visible" />
          </div>
          <h2 id={titleId} className="mt-6 font-display text-3xl font-semibold tracking-tight text-slate-900">
            {hasData ? "Einmal alles zeigen?" : "Willkommen bei Pellavo."}
          </h2>
          <p className="mt-2 max-w-lg text-base leading-relaxed text-slate-600">
            {hasData ? (
              "Ein kurzer Rundgang an deinen eigenen Kontakten — geändert wird nichts."
            ) : (
              <>
                Alles, was du über Menschen weißt, <SerifAccent>an einem Ort.</SerifAccent> Ich zeige dir kurz, wo was ist.
              </>
            )}
          </p>
        </div>
      </header>

      <ul className="grid gap-2 px-8 py-6">
        {welcomeBullets.map(({ icon: Icon, text, delayMs }) => (
          <li key={text} className="flex animate-fade-up items-center gap-3" style={{ animationDelay: `${delayMs}ms` }}>
            <span className="flex h-9 w-9 shrink-0 items-center justify-center rounded-xl border border-brand-edge bg-brand-tint text-brand">
              <Icon size={18} aria-hidden="true" />
            </span>
            <span className="text-sm font-medium text-slate-700">{text}</span>
          </li>
        ))}
      </ul>

      <footer className="border-t border-edge-soft bg-canvas px-8 pb-6 pt-5">
        <Button size="lg" className="w-full" autoFocus onClick={onStartOwn}>
          <Upload size={18} aria-hidden="true" />
          {hasData ? "Mit meinen Kontakten" : "Meine Kontakte laden"}
        </Button>
        <p className="mt-2 text-center text-xs text-slate-500">
          {hasData
            ? "Der Rundgang läuft an deiner eigenen Liste — geändert wird nichts."
            : "Excel-Datei oder Liste aus Outlook — der Rundgang beginnt damit, sie hineinzuziehen."}
        </p>
        <Button variant="secondary" size="lg" className="mt-4 w-full" onClick={onStartDemo}>
          <Sparkles size={18} aria-hidden="true" />
          Erst mal mit Beispieldaten
        </Button>
        <p className="mt-2 text-center text-xs text-slate-500">
          Zwölf erfundene Personen zum Zuschauen — danach wieder weg. Aufhören kannst du jederzeit oben rechts.
        </p>
        <div className="mt-5 flex justify-center border-t border-edge-soft pt-4">
          <Button variant="ghost" size="sm" onClick={onSkip}>
            Später
          </Button>
        </div>
      </footer>
    </OnboardingLayer>
  );
}
