// The page's globals that the host sets or calls. The host spells the same
// names in platform/page_globals.h; pageGlobals.test.ts holds the two files
// together.

/** The database file's value, handed to the page's first document. */
export const databasePreloadGlobal = "__pellavoPreload";
/** The function the host asks before a navigation leaves the page. */
export const beforeLeaveGlobal = "__pellavoBeforeLeave";
/** The object that takes the host's events and channel messages. */
export const ipcReceiverGlobal = "__PELLAVO_IPC__" satisfies keyof Window;
/** The label of the window the page runs in. */
export const windowLabelGlobal = "__PELLAVO_WINDOW_LABEL__" satisfies keyof Window;
