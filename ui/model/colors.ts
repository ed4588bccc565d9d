import type { ColorClasses, GroupColor } from "./types";

export const groupColors: readonly GroupColor[] = Object.freeze([
  "red",
  "orange",
  "amber",
  "yellow",
  "lime",
  "green",
  "emerald",
  "teal",
  "cyan",
  "sky",
  "blue",
  "indigo",
  "violet",
  "purple",
  "fuchsia",
  "pink",
  "rose",
] as const);

const paletteNames: ReadonlySet<string> = new Set(groupColors);

export function isGroupColor(value: unknown): value is GroupColor {
  return typeof value === "string" && paletteNames.has(value);
}

// Written out in full: the style build only generates the classes it finds
// literally in the sources.
const classTable: Readonly<Record<GroupColor, ColorClasses>> = Object.freeze({
  red: { bg: "bg-red-100", text: "text-red-700", ring: "ring-red-300", dot: "bg-red-500" },
  orange: { bg: "bg-orange-100", text: "text-orange-700", ring: "ring-orange-300", dot: "bg-orange-500" },
  amber: { bg: "bg-amber-100", text: "text-amber-700", ring: "ring-amber-300", dot: "bg-amber-500" },
  yellow: { bg: "bg-yellow-100", text: "text-yellow-700", ring: "ring-yellow-300", dot: "bg-yellow-500" },
  lime: { bg: "bg-lime-100", text: "text-lime-700", ring: "ring-lime-300", dot: "bg-lime-500" },
  green: { bg: "bg-green-100", text: "text-green-700", ring: "ring-green-300", dot: "bg-green-500" },
  emerald: { bg: "bg-emerald-100", text: "text-emerald-700", ring: "ring-emerald-300", dot: "bg-emerald-500" },
  teal: { bg: "bg-teal-100", text: "text-teal-700", ring: "ring-teal-300", dot: "bg-teal-500" },
  cyan: { bg: "bg-cyan-100", text: "text-cyan-700", ring: "ring-cyan-300", dot: "bg-cyan-500" },
  sky: { bg: "bg-sky-100", text: "text-sky-700", ring: "ring-sky-300", dot: "bg-sky-500" },
  blue: { bg: "bg-blue-100", text: "text-blue-700", ring: "ring-blue-300", dot: "bg-blue-500" },
  indigo: { bg: "bg-indigo-100", text: "text-indigo-700", ring: "ring-indigo-300", dot: "bg-indigo-500" },
  violet: { bg: "bg-violet-100", text: "text-violet-700", ring: "ring-violet-300", dot: "bg-violet-500" },
  purple: { bg: "bg-purple-100", text: "text-purple-700", ring: "ring-purple-300", dot: "bg-purple-500" },
  fuchsia: { bg: "bg-fuchsia-100", text: "text-fuchsia-700", ring: "ring-fuchsia-300", dot: "bg-fuchsia-500" },
  pink: { bg: "bg-pink-100", text: "text-pink-700", ring: "ring-pink-300", dot: "bg-pink-500" },
  rose: { bg: "bg-rose-100", text: "text-rose-700", ring: "ring-rose-300", dot: "bg-rose-500" },
});

/** The four style classes of a palette colour. */
export function colorClasses(color: GroupColor): ColorClasses {
  // A colour outside the palette cannot come out of the repair; should one
  // slip through anyway, it looks like the repair's default instead of
  // breaking the page.
  return isGroupColor(color) ? classTable[color] : classTable.indigo;
}

/** The colour a group made from this name gets: a 31-multiplier hash over
 * the UTF-16 code units, wrapped to 32 bits, modulo the palette size. */
export function colorForName(name: string): GroupColor {
  let hash = 0;
  for (let i = 0; i < name.length; i++) {
    hash = (Math.imul(hash, 31) + name.charCodeAt(i)) | 0;
  }
  // Math.abs works on doubles, so -2^31 becomes 2^31 without overflow.
  return groupColors[Math.abs(hash) % groupColors.length];
}
