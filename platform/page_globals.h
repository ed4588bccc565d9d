#pragma once

// The page's globals that the host sets or calls. The page spells the same
// names in ui/bridge/pageGlobals.ts, and a test of the page's holds the two
// files together.
namespace pellavo::page_globals {

// The database file's value, handed to the page's first document.
inline constexpr const char* database_preload = "__pellavoPreload";
// The function the host asks before a navigation leaves the page.
inline constexpr const char* before_leave = "__pellavoBeforeLeave";
// The object that takes the host's events and channel messages.
inline constexpr const char* ipc_receiver = "__PELLAVO_IPC__";
// The label of the window the page runs in.
inline constexpr const char* window_label = "__PELLAVO_WINDOW_LABEL__";

}  // namespace pellavo::page_globals
