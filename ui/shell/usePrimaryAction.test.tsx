// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { cleanup, render } from "@testing-library/react";
import { useUiStore } from "./uiStore";
import { usePrimaryAction } from "./usePrimaryAction";

afterEach(cleanup);

function Page({ label, run }: { label: string; run: () => void }) {
  usePrimaryAction(label, run);
  return null;
}

describe("usePrimaryAction", () => {
  it("keeps one registration that calls the newest function, renews it on a new label and clears it on unmount", () => {
    const first = vi.fn();
    const view = render(<Page label="Neue Gruppe anlegen" run={first} />);
    const registered = useUiStore.getState().primary;
    expect(registered?.label).toBe("Neue Gruppe anlegen");

    const second = vi.fn();
    view.rerender(<Page label="Neue Gruppe anlegen" run={second} />);
    expect(useUiStore.getState().primary).toBe(registered);
    registered?.run();
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledTimes(1);

    view.rerender(<Page label="Neues Event anlegen" run={second} />);
    expect(useUiStore.getState().primary?.label).toBe("Neues Event anlegen");

    view.unmount();
    expect(useUiStore.getState().primary).toBeNull();
  });

  it("hands over from one page to the next", () => {
    const view = render(<Page key="groups" label="Neue Gruppe anlegen" run={() => {}} />);
    view.rerender(<Page key="events" label="Neues Event anlegen" run={() => {}} />);
    expect(useUiStore.getState().primary?.label).toBe("Neues Event anlegen");
  });
});
