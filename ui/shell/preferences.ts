// The interface's one persisted preference lives in the web view's local
// storage. Earlier versions wrote under the "tessaron." prefix; those values
// are still read, but only the current prefix is ever written.

export const preferenceKeyPrefix = "pellavo.";
export const legacyPreferenceKeyPrefix = "tessaron.";
export const sidebarCollapsedKey = "sidebarCollapsed";

export function readUiPreference(name: string, fallback: boolean): boolean {
  try {
    const stored = localStorage.getItem(preferenceKeyPrefix + name) ?? localStorage.getItem(legacyPreferenceKeyPrefix + name);
    return stored === null ? fallback : stored === "true";
  } catch {
    return fallback;
  }
}

export function writeUiPreference(name: string, value: boolean): void {
  try {
    localStorage.setItem(preferenceKeyPrefix + name, value ? "true" : "false");
  } catch {
    // Without storage the choice lasts for this run only.
  }
}
