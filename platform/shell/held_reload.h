#pragma once

#include <webkit2/webkit2.h>

namespace pellavo {

// The page function a reload waits for: it writes the page's pending save and
// completes once that is on disk (or has failed).
inline constexpr const char* before_reload_function = "__pellavoBeforeReload";

// A reload ends the page at once, and with it a save that is still waiting
// for its moment or halfway through its calls. So a reload of the page is
// held: the page is asked to write what is pending, and the reload goes
// ahead when it has (or after a bound, if the page does not answer).
// Returns true when it took the decision (the reload is held), false when the
// navigation is none of its business or is the reload it lets through.
bool hold_reload_for_pending_save(WebKitWebView* view, WebKitPolicyDecision* decision,
                                  WebKitNavigationAction* action);

}  // namespace pellavo
