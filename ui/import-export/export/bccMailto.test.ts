import { describe, expect, it } from "vitest";
import { bccMailtoWithinLimit, buildBccMailto, isMailtoTooLong, mailtoMaxLength } from "./bccMailto";

describe("buildBccMailto", () => {
  it("encodes the addresses and the subject, a blank as %20", () => {
    expect(buildBccMailto(["anna@example.de", "ben.k@example.org"], "Chor Probe")).toBe(
      "mailto:?bcc=anna%40example.de%2Cben.k%40example.org&subject=Chor%20Probe",
    );
    expect(buildBccMailto(["a+b@example.de"], "1 + 1")).toBe("mailto:?bcc=a%2Bb%40example.de&subject=1%20%2B%201");
  });

  it.each([undefined, ""])("leaves out the subject %j", (subject) => {
    expect(buildBccMailto(["a@b.de"], subject)).toBe("mailto:?bcc=a%40b.de");
  });

  it("keeps characters of an address inside the bcc value, so no header can be added", () => {
    const link = buildBccMailto(["a@b.de&cc=x@evil.de?body=hi", "c@d.de\r\nBcc: y@evil.de"], "Ä & Ö #1 100%");
    expect(link).toBe(
      "mailto:?bcc=a%40b.de%26cc%3Dx%40evil.de%3Fbody%3Dhi%2Cc%40d.de%0D%0ABcc%3A%20y%40evil.de&subject=%C3%84%20%26%20%C3%96%20%231%20100%25",
    );
    const query = new URLSearchParams(link.slice("mailto:?".length));
    expect([...query.keys()]).toEqual(["bcc", "subject"]);
  });

  it("leaves only letters, digits and *-._ unencoded", () => {
    expect(buildBccMailto(["*-._~!'()"])).toBe("mailto:?bcc=*-._%7E%21%27%28%29");
  });
});

describe("isMailtoTooLong", () => {
  it("allows exactly the limit and refuses one character more", () => {
    const base = buildBccMailto(["a@b.de"]);
    const padded = (length: number) => buildBccMailto(["x".repeat(length - base.length) + "a@b.de"]);
    expect(padded(mailtoMaxLength)).toHaveLength(1800);
    expect(isMailtoTooLong(padded(1800))).toBe(false);
    expect(isMailtoTooLong(padded(1801))).toBe(true);
  });
});

describe("bccMailtoWithinLimit", () => {
  const base = buildBccMailto(["a@b.de"], "Chor");
  const padded = (length: number) => ["x".repeat(length - base.length) + "a@b.de"];

  it.each<[string, string[], string | null]>([
    ["exactly the limit", padded(1800), buildBccMailto(padded(1800), "Chor")],
    ["one character more", padded(1801), null],
    ["a plain text that fits but not once encoded", ["ä".repeat(400) + "@b.de"], null],
    ["thousands of addresses", Array.from({ length: 5000 }, (_, i) => `p${i}@example.de`), null],
  ])("%s", (_case, addresses, expected) => {
    expect(bccMailtoWithinLimit(addresses, "Chor")).toBe(expected);
  });
});
