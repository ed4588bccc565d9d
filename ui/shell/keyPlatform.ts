// Which key carries the shortcuts where the program runs: ⌘ on a Mac, Ctrl
// (on German keyboards "Strg") elsewhere, where the desktop keeps the Super
// key for itself.

export type KeyPlatform = "mac" | "other";

export interface CommandKey {
  /** The key cap of the shortcuts' key. */
  cap: string;
  /** The shortcuts dialog's sentence that says where the key is. */
  where: string;
}

export const commandKeys: Readonly<Record<KeyPlatform, CommandKey>> = {
  mac: { cap: "⌘", where: "⌘ ist die Befehlstaste links neben der Leertaste." },
  other: { cap: "Strg", where: "Strg ist die Steuerungstaste unten links." },
};

/** The platform the web view runs on. Its `platform` is asked first: a user
 * agent may name a Mac on another system for the sake of web sites. */
export function keyPlatformOf(view: { userAgent?: string; platform?: string }): KeyPlatform {
  const platform = view.platform ?? "";
  if (platform !== "") return /^mac/i.test(platform) ? "mac" : "other";
  return /Macintosh|Mac OS X/.test(view.userAgent ?? "") ? "mac" : "other";
}

export const hostKeyPlatform: KeyPlatform = typeof navigator === "undefined" ? "other" : keyPlatformOf(navigator);
