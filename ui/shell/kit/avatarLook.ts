/** Gradient classes of the avatar discs, written out so the stylesheet has them. */
export const avatarGradients = [
  "from-indigo-500 to-violet-500",
  "from-sky-500 to-teal-400",
  "from-rose-500 to-pink-400",
  "from-amber-500 to-orange-400",
  "from-emerald-500 to-teal-500",
  "from-violet-500 to-fuchsia-500",
  "from-blue-500 to-indigo-500",
  "from-cyan-500 to-sky-500",
] as const;

export type AvatarGradient = (typeof avatarGradients)[number];

export function initialsOf(firstName: string, lastName: string): string {
  const initials = firstName.trim().charAt(0) + lastName.trim().charAt(0);
  return initials === "" ? "?" : initials.toUpperCase();
}

/** A stable gradient per name: the 31-multiplier string hash, taken modulo 8. */
export function avatarGradientFor(text: string): AvatarGradient {
  let hash = 0;
  for (let i = 0; i < text.length; i++) {
    hash = (Math.imul(hash, 31) + text.charCodeAt(i)) | 0;
  }
  return avatarGradients[Math.abs(hash) % avatarGradients.length];
}
