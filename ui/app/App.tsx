import { useEffect, useId, useRef } from "react";
import { OnboardingRoot } from "../onboarding";
import { SettingsDialogs, UpdatePanel } from "../settings";
import { useDataStore } from "../store";
import { offerWelcome } from "./onboardingSeam";
import { AppRoutes } from "./routes";

/** The screen of a failed load. Nothing else is on it, so it takes the
 * focus: a screen reader reads its heading and its reason at once. */
function LoadErrorScreen({ message }: { message: string }) {
  const headingId = useId();
  const reasonId = useId();
  const card = useRef<HTMLDivElement>(null);
  useEffect(() => {
    card.current?.focus();
  }, []);
  return (
    <div className="flex h-full flex-col items-center justify-center p-8">
      <div
        ref={card}
        role="alert"
        tabIndex={-1}
        aria-labelledby={headingId}
        aria-describedby={reasonId}
        className="w-full max-w-md rounded-xl border border-rose-200 bg-rose-50 p-6 text-sm text-rose-800"
      >
        <h1 id={headingId} className="font-bold">
          Fehler beim Laden der Daten
        </h1>
        <p id={reasonId} className="mt-1 whitespace-pre-wrap break-words">
          {message}
        </p>
      </div>
    </div>
  );
}

function LoadingScreen() {
  return <div className="flex h-full items-center justify-center text-sm text-slate-500">Lade…</div>;
}

/** Holds the interface back until the database has loaded. */
export function App() {
  const init = useDataStore((state) => state.init);
  const loaded = useDataStore((state) => state.loaded);
  const loading = useDataStore((state) => state.loading);
  const error = useDataStore((state) => state.error);
  const welcomeAsked = useRef(false);

  useEffect(() => {
    void init();
  }, [init]);

  useEffect(() => {
    if (!loaded || welcomeAsked.current) return;
    welcomeAsked.current = true;
    void offerWelcome();
  }, [loaded]);

  if (error) return <LoadErrorScreen message={error} />;
  if (!loaded || loading) return <LoadingScreen />;
  return (
    <>
      <AppRoutes />
      <SettingsDialogs />
      <UpdatePanel />
      <OnboardingRoot />
    </>
  );
}
