import { Component, type ErrorInfo, type ReactNode } from "react";
import { messageOf } from "./messageOf";

interface ErrorBoundaryProps {
  children?: ReactNode;
}

interface ErrorBoundaryState {
  error: unknown;
}

/** Catches errors thrown while rendering or in effects below it. */
export class ErrorBoundary extends Component<ErrorBoundaryProps, ErrorBoundaryState> {
  override state: ErrorBoundaryState = { error: null };

  static getDerivedStateFromError(error: unknown): ErrorBoundaryState {
    return { error };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error("Unerwarteter Fehler in der Oberfläche:", error, info.componentStack);
  }

  override render() {
    if (this.state.error === null) return this.props.children;
    return (
      <div className="flex min-h-full items-center justify-center bg-slate-50 p-8">
        <div className="w-full max-w-lg rounded-2xl border border-rose-200 bg-white p-8 shadow-soft">
          <h1 className="font-display text-lg font-semibold text-slate-900">Pellavo hat einen Fehler festgestellt</h1>
          <p className="mt-2 text-sm text-slate-600">
            Deine Daten sind nicht verloren. Bitte starte Pellavo neu — bleibt der Fehler, schick diesen Text an Ilmar Vesk.
          </p>
          <pre className="mt-4 max-h-40 overflow-auto whitespace-pre-wrap break-words rounded-lg bg-slate-100 p-3 font-mono text-xs text-slate-700">
            {messageOf(this.state.error)}
          </pre>
          <div className="mt-6 flex gap-2">
            <button
              type="button"
              onClick={() => window.location.reload()}
              className="rounded-lg bg-indigo-600 px-4 py-2 text-sm font-semibold text-white hover:bg-indigo-700"
            >
              Neu laden
            </button>
            <button
              type="button"
              onClick={() => this.setState({ error: null })}
              className="rounded-lg border border-slate-300 px-4 py-2 text-sm font-semibold text-slate-700 hover:bg-slate-50"
            >
              Trotzdem weiterarbeiten
            </button>
          </div>
        </div>
      </div>
    );
  }
}
