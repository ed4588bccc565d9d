/** The largest list file an import reads: far above any real contact list,
 * and low enough that reading it keeps the page alive. */
export const largestListBytes = 100 * 1024 * 1024;

const megabytes = new Intl.NumberFormat("de-DE", { maximumFractionDigits: 1 });
export const inMegabytes = (bytes: number) => `${megabytes.format(bytes / (1024 * 1024))} MB`;

/** Why the file is not read, judged by its size alone before any of its
 * bytes are; nothing when its size is fine. */
export function sizeRefusal(file: { readonly size: number }): string | undefined {
  if (!(file.size > largestListBytes)) return undefined;
  return `Die Datei ist mit ${inMegabytes(file.size)} zu groß — eine Kontaktliste kann bis zu ${inMegabytes(largestListBytes)} groß sein. Ist es die richtige Datei?`;
}
