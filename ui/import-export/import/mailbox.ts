/** An e-mail address as a cell may write it, and the name written with it. */
export interface Mailbox {
  address: string;
  name?: string;
}

const bracketed = /^(.*?)\s*<\s*(?:mailto:)?([^<>\s]+@[^<>\s]+)\s*>$/i;
const commented = /^(?:mailto:)?([^\s()<>]+@[^\s()<>]+)\s*\(([^()]*)\)$/i;
const linked = /^mailto:([^\s<>]+@[^\s<>]+)$/i;

/** The address and name of "Anna Berg <anna@example.de>", "\"Berg, Anna\"
 * <anna@example.de>", "anna@example.de (Anna Berg)" or
 * "mailto:anna@example.de"; any other text is the address as it stands. */
export function parseMailbox(text: string): Mailbox {
  if (!text.includes("<") && !text.includes("(") && !/^mailto:/i.test(text)) return { address: text };
  const inBrackets = bracketed.exec(text);
  const inComment = inBrackets === null ? commented.exec(text) : null;
  const address = inBrackets?.[2] ?? inComment?.[1] ?? linked.exec(text)?.[1];
  if (address === undefined) return { address: text };
  const name = (inBrackets?.[1] ?? inComment?.[2] ?? "").trim().replace(/^(["'])(.*)\1$/, "$2").trim();
  return name === "" || name.includes("@") ? { address } : { address, name };
}

/** The addresses of a cell that lists several, separated by commas or
 * semicolons ("anna@example.de; ben@example.de", "anna@example.de;"); a
 * cell with a separator inside a name ("Berg, Anna <anna@example.de>")
 * whole. */
export function mailboxTexts(text: string): string[] {
  if (!text.includes(",") && !text.includes(";")) return [text];
  const pieces = text.split(/[,;]/).map((piece) => piece.trim()).filter((piece) => piece !== "");
  const eachOne = pieces.length > 0 && pieces.every((piece) => piece.split("@").length === 2);
  return eachOne ? pieces : [text];
}
