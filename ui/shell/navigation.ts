import { useState } from "react";
import { NavigationType, useLocation, useNavigationType } from "react-router-dom";

/** The navigation state of links that lead back to a list: the list comes
 * back as the user left it. */
export const restoreViewState = { restoreView: true } as const;

function asksToRestore(state: unknown): boolean {
  return typeof state === "object" && state !== null && (state as { restoreView?: unknown }).restoreView === true;
}

/** True on a back or forward step (the first location after start counts as
 * one) and for links that carry `restoreViewState`. */
export function shouldRestoreView(navigationType: NavigationType, state: unknown): boolean {
  return navigationType === NavigationType.Pop || asksToRestore(state);
}

/** `shouldRestoreView` for the location on screen. */
export function useShouldRestoreView(): boolean {
  const navigationType = useNavigationType();
  const { state } = useLocation();
  return shouldRestoreView(navigationType, state);
}

/** For a list whose rows link to other pages: where it stands and whether
 * it was come back to, so that the row opened last takes the focus again
 * (the kit's row window, `returnTo`). Read once, when the list mounts. */
export function useListReturn(): { path: string; restore: boolean } {
  const { pathname } = useLocation();
  const restore = useShouldRestoreView();
  const [taken] = useState(() => ({ path: pathname, restore }));
  return taken;
}
