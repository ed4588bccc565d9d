// The window's layers, bottom to top: the pages' dialogs, the guided tour's
// layers (which catch every pointer event), the dialogs that an action
// inside the tour opens (the list import's) while they are open, and the
// onboarding's own dialogs.
export const modalLayerZ = "z-50";
export const tourLayerZ = "z-[60]";
export const aboveTourLayerZ = "z-[65]";
export const onboardingDialogZ = "z-[70]";

/** Marks a dialog open above the tour's layers (the kit's modal with
 * `aboveTour`): the tour leaves its keys to it meanwhile. */
export const aboveTourAttribute = "data-above-tour";

/** Marks a layer that lies over the page but lets files dropped on it
 * through to what it shows: the tour's layers, whose highlight shows the
 * drop zone. */
export const dropThroughAttribute = "data-drop-through";

/** Marks the element that takes files dropped on it (the settings page's
 * drop zone), so that the tour can find it inside its highlight. */
export const dropZoneAttribute = "data-drop-zone";

/** Marks a layer over the page on which dropped files count as dropped on
 * the drop zone: the tour's card while its step asks for files. */
export const dropOntoZoneAttribute = "data-drop-onto-zone";

/** A dialog above the tour is open now, or the event comes from inside
 * one (which a key that closes it may have removed already). */
export function aboveTourDialogHas(target: EventTarget | null): boolean {
  if (target instanceof Element && target.closest(`[${aboveTourAttribute}]`) !== null) return true;
  return document.querySelector(`[${aboveTourAttribute}]`) !== null;
}
