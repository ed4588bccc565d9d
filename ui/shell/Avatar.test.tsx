// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { act, cleanup, render } from "@testing-library/react";
import { useDataStore } from "../store";
import { resetDataStore } from "./testing/harness";
import { Avatar } from "./Avatar";

afterEach(() => {
  cleanup();
  resetDataStore();
});

function shown(container: HTMLElement): string | null {
  return container.querySelector("img")?.getAttribute("src") ?? container.textContent;
}

describe("Avatar with the stored photos", () => {
  it.each([
    { props: { contactId: "c1" }, shows: "blob:photo-c1" },
    { props: { contactId: "c2" }, shows: "AB" },
    { props: {}, shows: "AB" },
    { props: { contactId: "c1", src: "" }, shows: "AB" },
    { props: { contactId: "c1", src: "data:image/jpeg;base64,AAAA" }, shows: "data:image/jpeg;base64,AAAA" },
  ])("with $props shows $shows", ({ props, shows }) => {
    useDataStore.setState({ avatarUrls: new Map([["c1", "blob:photo-c1"]]) });
    const { container } = render(<Avatar firstName="Anna" lastName="Berg" {...props} />);
    expect(shown(container)).toBe(shows);
  });

  it("follows a change of the contact's entry", () => {
    const { container } = render(<Avatar firstName="Anna" lastName="Berg" contactId="c1" />);
    expect(shown(container)).toBe("AB");
    act(() => useDataStore.setState({ avatarUrls: new Map([["c1", "blob:new"]]) }));
    expect(shown(container)).toBe("blob:new");
  });
});

describe("Avatar", () => {
  it("shows the picture when there is one, else the initials", () => {
    const { container, rerender } = render(<Avatar firstName="Anna" lastName="Schmidt" src="blob:foto" />);
    const image = container.querySelector("img")!;
    expect(image.getAttribute("src")).toBe("blob:foto");
    expect(image.getAttribute("alt")).toBe("");
    expect(image.getAttribute("draggable")).toBe("false");
    expect(container.textContent).toBe("");

    rerender(<Avatar firstName="Anna" lastName="Schmidt" contactId="c1" src="" />);
    expect(container.querySelector("img")).toBeNull();
    expect(container.textContent).toBe("AS");
  });
});
