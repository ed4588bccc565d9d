#pragma once

#include <webkit2/webkit2.h>

namespace pellavo {


// Leaving the page ends it at once, and with it a save that is still waiting
// for its moment or halfway through its calls. So every navigation that
// leaves the page's document (a reload, another app page, history.go(0), a
// step back to another document) is held: the page is asked to write what
// is pending, and the navigation goes ahead once that is on disk. When the
// save failed, or the page does not answer within a bound, the page stays
// and the navigation is dropped; only a page whose web process has gone is
// let go, since nothing is left to write.
//
// Once for the view, before its first load.
void hold_navigations_for_pending_save(WebKitWebView* view);

// From decide-policy, for a navigation within the app: true when it took
// the decision (the navigation is held), false when it may go ahead now (a
// move within the document, the first load, a page that is gone).
bool hold_navigation_for_pending_save(WebKitWebView* view, WebKitPolicyDecision* decision,
                                      WebKitNavigationAction* action);

// The window goes: a navigation still held is dropped.
void drop_held_navigation(WebKitWebView* view);

}  // namespace pellavo
