// @vitest-environment jsdom
import { readdirSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { emptyDatabase } from "../../model";
import { navItems } from "../../shell/navItems";
import { addDemoData } from "../index";
import { contactRowTarget, cssString, navTarget, tourAnchors } from "./anchors";
import { buildTourContext } from "./tourContext";
import { buildTourSteps } from "./tourSteps";

const uiFolder = join(dirname(fileURLToPath(import.meta.url)), "..", "..");

function sourceFiles(folder: string): string[] {
  const files: string[] = [];
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) files.push(...sourceFiles(path));
    else if (/\.tsx?$/.test(entry.name) && !/\.test\.tsx?$/.test(entry.name)) files.push(path);
  }
  return files;
}

/** The anchors the pages mark: fixed attribute values, and the sidebar's
 * "nav-" + item id for each menu item. */
function markedAnchors(): Set<string> {
  const marked = new Set<string>();
  let sidebarMarksItems = false;
  for (const file of sourceFiles(uiFolder)) {
    if (file.includes(join("onboarding", "tour-steps"))) continue;
    const text = readFileSync(file, "utf8");
    for (const match of text.matchAll(/data-tour="([^"]+)"/g)) marked.add(match[1]);
    if (text.includes("data-tour={`nav-${item.tour}`}")) sidebarMarksItems = true;
  }
  if (sidebarMarksItems) for (const item of navItems) marked.add(`nav-${item.tour}`);
  return marked;
}

const anchorsIn = (selector: string) => Array.from(selector.matchAll(/\[data-tour="([^"]+)"\]/g), (match) => match[1]);

// Between them, these two tours take every step there is.
const sample = addDemoData(emptyDatabase());
const everyStep = [...buildTourSteps(buildTourContext(sample)), ...buildTourSteps(buildTourContext(sample, true))];

describe("tour anchors", () => {
  it("are exactly the anchors the steps point at", () => {
    const used = new Set(everyStep.flatMap((step) => anchorsIn(step.target)));
    expect(everyStep.every((step) => anchorsIn(step.target).length > 0)).toBe(true);
    expect([...used].sort()).toEqual([...tourAnchors].sort());
  });

  it("are all marked on the pages", () => {
    const marked = markedAnchors();
    expect(tourAnchors.filter((anchor) => !marked.has(anchor))).toEqual([]);
  });

  it("include the contact rows' id attribute", () => {
    const table = readFileSync(join(uiFolder, "contacts", "ContactsTable.tsx"), "utf8");
    expect(table).toContain("data-contact-id={contact.id}");
  });
});

describe("selectors", () => {
  it("find the contact's row inside the contact table only", () => {
    document.body.innerHTML = `
      <ul><li data-contact-id="c1">elsewhere</li></ul>
      <div data-tour="contacts-table"><table><tbody>
        <tr data-contact-id="c0"><td>Bert</td></tr>
        <tr data-contact-id="c1"><td>Anna</td></tr>
      </tbody></table></div>`;
    expect(document.querySelector(contactRowTarget("c1"))?.textContent).toBe("Anna");
  });

  it.each(['a"b', "a\\b", 'x"] , body [data-x="', "zeile\numbruch", "tab\tund\u0001", "ünïcödé 🙂", "", "\u007f"])(
    "keep the id %j whole",
    (id) => {
      const row = document.createElement("tr");
      row.setAttribute("data-contact-id", id);
      const table = document.createElement("table");
      table.dataset.tour = "contacts-table";
      table.append(row);
      document.body.replaceChildren(table);
      expect(document.querySelector(contactRowTarget(id))).toBe(row);
    },
  );

  it("quote values as CSS strings", () => {
    expect(cssString("nav-contacts")).toBe('"nav-contacts"');
    expect(cssString('a"\\\n')).toBe('"a\\"\\\\\\a "');
    expect(navTarget("groups")).toBe('[data-tour="nav-groups"]');
  });
});
