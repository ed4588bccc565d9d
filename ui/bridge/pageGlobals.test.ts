import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import "./events";
import * as pageGlobals from "./pageGlobals";

describe("the page's globals", () => {
  it("are spelled as the host spells them", () => {
    const header = readFileSync(new URL("../../platform/page_globals.h", import.meta.url), "utf8");
    const host = new Map([...header.matchAll(/inline constexpr const char\* (\w+) = "([^"]*)";/g)].map((m) => [m[1], m[2]]));
    expect(Object.fromEntries(host)).toEqual({
      database_preload: pageGlobals.databasePreloadGlobal,
      before_leave: pageGlobals.beforeLeaveGlobal,
      ipc_receiver: pageGlobals.ipcReceiverGlobal,
      window_label: pageGlobals.windowLabelGlobal,
    });
  });
});
