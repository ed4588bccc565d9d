import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { HashRouter } from "react-router-dom";
import "../styles/index.css";
import { getCurrentWindow } from "../bridge/window";
import { flushSave, useDataStore } from "../store";
import { App } from "./App";
import { ErrorBoundary } from "../shell/ErrorBoundary";
import { createCloseGuard } from "../shell/closeGuard";
import { installDropGuard, installHiddenSave, installLeaveSave } from "../shell/windowGuards";

const appWindow = getCurrentWindow();
appWindow
  .onCloseRequested(createCloseGuard({ flushSave, destroyWindow: () => appWindow.destroy() }))
  .catch((error: unknown) => console.error("Schließen-Rückfrage konnte nicht angemeldet werden:", error));

installDropGuard(window);
installHiddenSave(document, flushSave);
installLeaveSave(window, flushSave);

// The start opens the contact list at once: through the index route's
// redirect its first render would be a navigation, which the router renders
// as a transition, put off behind the rest of the start.
if (window.location.hash === "" || window.location.hash === "#" || window.location.hash === "#/") {
  window.history.replaceState(window.history.state, "", "#/contacts");
}

// The store takes the book as soon as the load has it, without waiting for
// the first render to ask for it.
void useDataStore.getState().init();

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      <ErrorBoundary>
        <HashRouter future={{ v7_startTransition: true, v7_relativeSplatPath: true }}>
          <App />
        </HashRouter>
      </ErrorBoundary>
    </StrictMode>,
  );
}
