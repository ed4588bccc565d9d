// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { useLayoutEffect, useState } from "react";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { Announcer, announce } from "./announcer";
import { focusKeyAttribute, handFocusTo, registerFocusTaker, useFocusWatch } from "./focusRescue";

afterEach(cleanup);

/** A page of the watched layout: a heading, a list that can take a dropped
 * focus, and a control that goes away when it is used. */
function Page({ path, listTakes }: { path: string; listTakes: boolean }) {
  useFocusWatch(path);
  const [gone, setGone] = useState<ReadonlySet<string>>(new Set());
  const [version, setVersion] = useState(0);
  const hide = (name: string) => setGone((before) => new Set(before).add(name));
  return (
    <main>
      <h1>{path}</h1>
      <ListThatTakes active={listTakes} />
      {!gone.has("remove") && <button onClick={() => hide("remove")}>Weg damit</button>}
      {/* Rendered anew under a new element at each version, the same key. */}
      <div key={version}>
        <button {...{ [focusKeyAttribute]: "entry-1" }} onClick={() => setVersion((v) => v + 1)}>
          Eintrag neu zeichnen
        </button>
      </div>
      <button onClick={() => hide("remove")}>Woanders</button>
    </main>
  );
}

function ListThatTakes({ active }: { active: boolean }) {
  useLayoutEffect(
    () =>
      registerFocusTaker(() => {
        if (!active) return false;
        document.getElementById("row")?.focus();
        return true;
      }),
    [active],
  );
  return (
    <ul>
      <li>
        <button id="row">Zeile</button>
      </li>
    </ul>
  );
}

const focusedName = () => document.activeElement?.textContent;

describe("the focus watch", () => {
  it.each([
    ["a list on the page takes it", true, "Zeile"],
    ["without a list the page's heading takes it", false, "/contacts"],
  ])("a control that went with its own action leaves no focus on the body: %s", async (_, listTakes, expected) => {
    render(<Page path="/contacts" listTakes={listTakes} />);
    const remove = screen.getByRole("button", { name: "Weg damit" });
    remove.focus();
    fireEvent.click(remove);
    await waitFor(() => expect(focusedName()).toBe(expected));
    if (!listTakes) expect(screen.getByRole("heading").getAttribute("tabindex")).toBe("-1");
  });

  it("gives the focus to the control rendered anew under the same key", async () => {
    render(<Page path="/contacts" listTakes />);
    const entry = screen.getByRole("button", { name: "Eintrag neu zeichnen" });
    entry.focus();
    fireEvent.click(entry);
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole("button", { name: "Eintrag neu zeichnen" })));
    expect(document.activeElement).not.toBe(entry);
  });

  it("on a new page puts the focus on its heading, before its lists", async () => {
    const { rerender } = render(<Page path="/contacts" listTakes />);
    const remove = screen.getByRole("button", { name: "Weg damit" });
    remove.focus();
    rerender(<Page path="/contacts/c1" listTakes />);
    fireEvent.click(remove);
    await waitFor(() => expect(focusedName()).toBe("/contacts/c1"));
  });

  it("asks a control chosen ahead first, once", async () => {
    render(<Page path="/contacts" listTakes />);
    handFocusTo(() => screen.getByRole("button", { name: "Woanders" }));
    const remove = screen.getByRole("button", { name: "Weg damit" });
    remove.focus();
    fireEvent.click(remove);
    await waitFor(() => expect(focusedName()).toBe("Woanders"));
  });

  it("keeps a focus lost inside an open dialog in that dialog", async () => {
    function WithDialog() {
      useFocusWatch("/contacts");
      const [busy, setBusy] = useState(false);
      return (
        <main>
          <h1>Kontakte</h1>
          <div role="dialog" aria-modal="true" tabIndex={-1}>
            <button>Abbrechen</button>
            <button
              disabled={busy}
              onClick={(event) => {
                // As the engine does with a control that is disabled.
                event.currentTarget.blur();
                setBusy(true);
              }}
            >
              Speichern
            </button>
          </div>
        </main>
      );
    }
    render(<WithDialog />);
    const save = screen.getByRole("button", { name: "Speichern" });
    save.focus();
    fireEvent.click(save);
    await waitFor(() => expect(focusedName()).toBe("Abbrechen"));
  });

  it("leaves the focus where the user put it when the control is still there", async () => {
    render(<Page path="/contacts" listTakes />);
    const entry = screen.getByRole("button", { name: "Woanders" });
    entry.focus();
    act(() => entry.blur());
    // A change of the page after it is looked at, and changes nothing.
    fireEvent.click(screen.getByRole("button", { name: "Weg damit" }));
    await act(async () => {});
    expect(document.activeElement).toBe(document.body);
  });
});

describe("the announcer", () => {
  it("is in the page before its text, reads each text a frame later, and the same text twice", async () => {
    render(<Announcer />);
    const region = screen.getByTestId("announcer");
    expect(region.textContent).toBe("");
    expect(region.getAttribute("aria-live")).toBe("polite");
    act(() => announce("„Carla Weiß“ angelegt"));
    expect(region.textContent).toBe("");
    await waitFor(() => expect(region.textContent).toBe("„Carla Weiß“ angelegt"));
    act(() => announce("„Carla Weiß“ angelegt"));
    expect(region.textContent).toBe("");
    await waitFor(() => expect(region.textContent).toBe("„Carla Weiß“ angelegt"));
    expect(screen.getByTestId("announcer")).toBe(region);
  });
});
