import { describe, expect, it } from "vitest";
import type { Contact } from "../../model";
import { contact } from "../../model/testing/records";
import type { DuplicateCandidate, DuplicateReason } from "./types";
import { unionCandidates } from "./unionCandidates";

const people = new Map<string, Contact>(["a", "b", "c", "d", "e", "f", "g"].map((id) => [id, contact(id)]));

function candidate(key: string, ids: string[]): DuplicateCandidate {
  return { key, reason: key.split(":")[0] as DuplicateReason, contacts: ids.map((id) => people.get(id)!) };
}

function summary(cases: DuplicateCandidate[]): [string, string[]][] {
  return cases.map((found) => [found.key, found.contacts.map((c) => c.id)]);
}

describe("unionCandidates", () => {
  it("keeps candidates that share nothing apart, as copies", () => {
    const input = [candidate("email:x|0", ["a", "b"]), candidate("phone:1|0", ["c", "d"])];
    const cases = unionCandidates(input);
    expect(summary(cases)).toEqual([
      ["email:x|0", ["a", "b"]],
      ["phone:1|0", ["c", "d"]],
    ]);
    expect(cases[0].contacts).not.toBe(input[0].contacts);
  });

  it("adds a candidate's new contacts at the end of the case it touches, which keeps its key", () => {
    const cases = unionCandidates([candidate("email:x|0", ["a", "b"]), candidate("phone:1|0", ["c", "b"])]);
    expect(summary(cases)).toEqual([["email:x|0", ["a", "b", "c"]]]);
    expect(cases[0].reason).toBe("email");
  });

  it("joins several cases into the case of the candidate's earliest contact that has one", () => {
    const cases = unionCandidates([
      candidate("email:x|0", ["a", "b"]),
      candidate("email:y|0", ["c", "d"]),
      candidate("phone:1|0", ["e", "f"]),
      candidate("name:n", ["g", "d", "a", "f"]),
    ]);
    // d comes before a, so the case of c and d takes in the others, in the
    // order the candidate meets them.
    expect(summary(cases)).toEqual([["email:y|0", ["c", "d", "a", "b", "e", "f", "g"]]]);
  });

  it("leaves every contact in at most one case", () => {
    const cases = unionCandidates([
      candidate("email:x|0", ["a", "b", "c"]),
      candidate("phone:1|0", ["c", "d"]),
      candidate("phone:2|0", ["e", "f"]),
      candidate("name:n", ["d", "e"]),
      candidate("name:m", ["a", "b"]),
    ]);
    const all = cases.flatMap((found) => found.contacts);
    expect(new Set(all).size).toBe(all.length);
    expect(summary(cases)).toEqual([["email:x|0", ["a", "b", "c", "d", "e", "f"]]]);
  });
});
