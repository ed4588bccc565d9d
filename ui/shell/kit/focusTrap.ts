export const focusableSelector = [
  "a[href]",
  "button:not([disabled])",
  "textarea:not([disabled])",
  "input:not([disabled])",
  "select:not([disabled])",
  '[tabindex]:not([tabindex="-1"])',
].join(", ");

function shownFocusables(panel: HTMLElement): HTMLElement[] {
  return Array.from(panel.querySelectorAll<HTMLElement>(focusableSelector)).filter(
    (element) => element.offsetParent !== null,
  );
}

/** Whether the key event is Tab, with or without Shift. WebKitGTK reports
 * Shift+Tab with `key` "Unidentified" and only `code` "Tab", so the code
 * counts as well. */
export function isTabKey(event: Pick<KeyboardEvent, "key" | "code">): boolean {
  return event.key === "Tab" || event.code === "Tab";
}

/** Tab and Shift+Tab wrap around at the panel's last and first shown
 * focusable element; other keys pass. */
export function keepTabInside(panel: HTMLElement, event: KeyboardEvent): void {
  if (!isTabKey(event)) return;
  const focusables = shownFocusables(panel);
  if (focusables.length === 0) return;
  const first = focusables[0];
  const last = focusables[focusables.length - 1];
  if (event.shiftKey && document.activeElement === first) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && document.activeElement === last) {
    event.preventDefault();
    first.focus();
  }
}
