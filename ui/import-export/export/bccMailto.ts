/** Longer links, counted after encoding, are not opened: mail programs cut
 * them off. */
export const mailtoMaxLength = 1800;

/** "mailto:?bcc=…&subject=…": everything but ASCII letters, digits and
 * "*-._" as percent-encoded UTF-8, the joining commas too, and a blank as
 * "%20" (mail programs read a "+" in a mail link as a plus sign). So "&",
 * "=", "?", "#" or a line break inside an address stays inside the `bcc`
 * value and cannot start another header of the mail. */
export function buildBccMailto(addresses: readonly string[], subject?: string): string {
  const query = new URLSearchParams();
  query.append("bcc", addresses.join(","));
  if (subject !== undefined && subject !== "") query.append("subject", subject);
  // The form encoding writes a plus sign as "%2B", so every "+" is a blank.
  return `mailto:?${query.toString().replaceAll("+", "%20")}`;
}

/** Control characters, raw or not: the host opens no link that holds one,
 * since a line break in a mail link starts a header of its own. */
const controlCharacter = /\p{Cc}/u;

/** Whether the address can stand in a mail link: it holds an "@" and no
 * control character. */
export function isMailLinkAddress(address: string): boolean {
  return address.includes("@") && !controlCharacter.test(address);
}

export function isMailtoTooLong(link: string): boolean {
  return link.length > mailtoMaxLength;
}

/** The link, or null when it is too long. Encoding never shortens a text,
 * so a list whose plain addresses alone pass the limit gives null without
 * its link being made: a group of thousands asks this at every render of
 * its page. */
export function bccMailtoWithinLimit(addresses: readonly string[], subject?: string): string | null {
  let plain = "mailto:?bcc=".length + Math.max(0, addresses.length - 1);
  for (const address of addresses) {
    plain += address.length;
    if (plain > mailtoMaxLength) return null;
  }
  const link = buildBccMailto(addresses, subject);
  return isMailtoTooLong(link) ? null : link;
}
