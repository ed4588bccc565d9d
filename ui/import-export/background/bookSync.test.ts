import { afterEach, describe, expect, it, vi } from "vitest";
import { contact, database, group } from "../../model/testing/records";
import { BookMirror } from "./bookMirror";
import { BookSync } from "./bookSync";

afterEach(() => vi.restoreAllMocks());

const people = (count: number, from = 0) => Array.from({ length: count }, (_, i) => contact(`c${from + i}`, { firstName: "P", lastName: `N${from + i}` }));

describe("BookSync", () => {
  it("a send asked for while another is still under way goes after it, so the copy ends as the last book", async () => {
    // Every look at the clock finds a turn's time gone: each part waits for
    // the page's turn, and the second send is asked for meanwhile.
    let clock = 0;
    vi.spyOn(performance, "now").mockImplementation(() => (clock += 10));
    const mirror = new BookMirror();
    const sync = new BookSync();
    const post = (edits: Parameters<BookMirror["apply"]>[0][]) => edits.forEach((edit) => mirror.apply(edit));
    const first = database({ contacts: people(3000), groups: [group("g", "Chor", ["c1"])] });
    const second = database({ contacts: [...people(1000, 500), ...people(800, 5000)], groups: [] });

    const sent = [sync.send(first, post), sync.send(second, post)];
    await Promise.all(sent);
    expect(mirror.contacts.contacts.map((c) => c.id)).toEqual(second.contacts.map((c) => c.id));
    expect(mirror.groups).toEqual([]);
  });
});
