import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./styles/index.css";

function Placeholder() {
  return <p className="p-8 text-sm text-slate-500">Lade…</p>;
}

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      <Placeholder />
    </StrictMode>,
  );
}
