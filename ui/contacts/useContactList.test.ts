import { afterEach, expect, it, vi } from "vitest";
import { contact, database } from "../model/testing/records";
import { useDataStore } from "../store";
import { forgetTextOrders, textOrder } from "./sortOrder";
import "./useContactList";

afterEach(() => {
  forgetTextOrders();
  vi.useRealTimers();
});

it("puts many new contacts in order in the background while no list is shown, and a few not", async () => {
  vi.useFakeTimers();
  const named = (count: number, from = 0) =>
    Array.from({ length: count }, (_, i) => contact(`c${from + i}`, { firstName: "Anna", lastName: `Neu ${from + i}` }));
  const many = named(100);
  useDataStore.setState({ db: database({ contacts: many }) });
  await vi.runAllTimersAsync();
  expect(textOrder("name", []).rankOf.size).toBe(100);

  useDataStore.setState({ db: database({ contacts: [...many, ...named(3, 100)] }) });
  await vi.runAllTimersAsync();
  expect(textOrder("name", []).rankOf.size).toBe(100);
});
