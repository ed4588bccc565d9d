import { useEffect, useLayoutEffect, useRef } from "react";
import { useUiStore } from "./uiStore";

/** Registers the page's main action for ⌘N and the shortcuts dialog while the
 * page is mounted. `run` may be a fresh function on every render: the
 * registered action always calls the newest one. */
export function usePrimaryAction(label: string, run: () => void): void {
  const latestRun = useRef(run);
  useLayoutEffect(() => {
    latestRun.current = run;
  });

  useEffect(() => {
    const { setPrimary, clearPrimary } = useUiStore.getState();
    setPrimary({ label, run: () => latestRun.current() });
    return clearPrimary;
  }, [label]);
}
