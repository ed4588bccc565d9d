#include "platform/shell/held_navigation.h"

#include "platform/page_globals.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/gobject_ptr.h"

namespace pellavo {

namespace {

// A page that never answers (stuck in a loop, or its save's calls never
// come back) keeps the page after this long.
constexpr guint answer_wait_seconds = 20;

struct NavigationHold {
    // A document of the app has committed, and its web process runs.
    bool page_live = false;
    GObjectPtr<WebKitPolicyDecision> decision;  // the held navigation
    GObjectPtr<WebKitURIRequest> request;
    bool reload = false;
    guint timeout = 0;
    GObjectPtr<GCancellable> cancellable;
    // Tells the page's answer to this hold from one to an earlier hold.
    gsize generation = 0;

    ~NavigationHold() { settle(false); }

    bool holding() const { return decision != nullptr; }

    // Ends the wait: the held navigation goes ahead or is dropped. A decision
    // given up without a word would go ahead, so it is always given.
    void settle(bool go) {
        if (timeout != 0) g_source_remove(timeout);
        timeout = 0;
        if (cancellable) g_cancellable_cancel(cancellable.get());
        cancellable.reset();
        request.reset();
        if (const GObjectPtr<WebKitPolicyDecision> held = std::move(decision)) {
            if (go) {
                webkit_policy_decision_use(held.get());
            } else {
                webkit_policy_decision_ignore(held.get());
            }
        }
    }
};

constexpr const char* hold_key = "pellavo-navigation-hold";

NavigationHold& hold_of(WebKitWebView* view) {
    auto* hold = static_cast<NavigationHold*>(g_object_get_data(G_OBJECT(view), hold_key));
    if (!hold) {
        hold = new NavigationHold;
        g_object_set_data_full(G_OBJECT(view), hold_key, hold,
                               +[](gpointer data) { delete static_cast<NavigationHold*>(data); });
    }
    return *hold;
}

void say(const char* line) {
    std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
}

void on_page_answered(GObject* source, GAsyncResult* result, gpointer data) {
    auto* view = WEBKIT_WEB_VIEW(source);
    GError* raw = nullptr;
    GObjectPtr<JSCValue> value(webkit_web_view_call_async_javascript_function_finish(view, result, &raw));
    GErrorPtr error(raw);
    NavigationHold& hold = hold_of(view);
    if (!hold.holding() || hold.generation != GPOINTER_TO_SIZE(data)) return;  // an earlier hold's answer
    // A page that threw has not said that its change is on disk, and one
    // whose web process ended is let go when the view tells of that: until
    // then the bound runs.
    if (error) return;
    const bool failed = value && jsc_value_is_boolean(value.get()) && !jsc_value_to_boolean(value.get());
    if (failed) say("Die Seite bleibt: ihre letzten Änderungen konnten nicht gespeichert werden.");
    hold.settle(!failed);
}

gboolean on_answer_wait_over(gpointer data) {
    NavigationHold& hold = hold_of(static_cast<WebKitWebView*>(data));
    hold.timeout = 0;
    say("Die Seite bleibt: sie hat nicht rechtzeitig gemeldet, dass ihre Änderungen gespeichert sind.");
    hold.settle(false);
    return G_SOURCE_REMOVE;
}

std::string before_leave_body() {
    return std::string("const before = window.") + page_globals::before_leave +
           ";\nreturn typeof before === \"function\" ? await before() : null;";
}

std::string_view without_fragment(std::string_view uri) { return uri.substr(0, uri.find('#')); }

// A move to another fragment of the same document (the page's own routes)
// does not leave it. The very same address is held all the same:
// history.go(0) asks for it, and is a reload where the engine makes one.
bool stays_in_document(WebKitNavigationAction* action, const char* current, const char* target) {
    const WebKitNavigationType type = webkit_navigation_action_get_navigation_type(action);
    if (type != WEBKIT_NAVIGATION_TYPE_LINK_CLICKED && type != WEBKIT_NAVIGATION_TYPE_OTHER) return false;
    if (!current || !target) return false;
    const std::string_view from = current;
    const std::string_view to = target;
    return to.find('#') != std::string_view::npos && from != to && without_fragment(from) == without_fragment(to);
}

struct Reissue {
    GObjectPtr<WebKitWebView> view;
    GObjectPtr<WebKitURIRequest> request;
    bool reload;
};

// The navigation of a page whose web process ended goes ahead in a new one.
gboolean reissue(gpointer data) {
    const auto* again = static_cast<Reissue*>(data);
    if (again->reload) {
        webkit_web_view_reload(again->view.get());
    } else if (again->request) {
        webkit_web_view_load_request(again->view.get(), again->request.get());
    }
    return G_SOURCE_REMOVE;
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    if (event == WEBKIT_LOAD_COMMITTED) hold_of(view).page_live = true;
}

void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer) {
    NavigationHold& hold = hold_of(view);
    hold.page_live = false;
    if (!hold.holding()) return;
    auto* again = new Reissue{ref_object(view), std::move(hold.request), hold.reload};
    hold.settle(false);
    g_idle_add_full(G_PRIORITY_DEFAULT, reissue, again, +[](gpointer data) { delete static_cast<Reissue*>(data); });
}

}  // namespace

void hold_navigations_for_pending_save(WebKitWebView* view) {
    hold_of(view);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), nullptr);
}

bool hold_navigation_for_pending_save(WebKitWebView* view, WebKitPolicyDecision* decision,
                                      WebKitNavigationAction* action) {
    NavigationHold& hold = hold_of(view);
    if (!hold.page_live || webkit_navigation_action_is_redirect(action)) return false;
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    if (stays_in_document(action, webkit_web_view_get_uri(view), webkit_uri_request_get_uri(request))) return false;
    // A newer navigation takes the place of one still held, and the page is
    // asked again: what it has to write may have grown since.
    hold.settle(false);
    hold.decision = ref_object(decision);
    hold.request = ref_object(request);
    hold.reload = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_RELOAD;
    hold.cancellable.reset(g_cancellable_new());
    ++hold.generation;
    // The bound holds a reference of its own, so a view that goes meanwhile
    // is not touched after it is freed.
    hold.timeout = g_timeout_add_seconds_full(G_PRIORITY_DEFAULT, answer_wait_seconds, on_answer_wait_over,
                                              g_object_ref(view), g_object_unref);
    const std::string body = before_leave_body();
    webkit_web_view_call_async_javascript_function(view, body.c_str(), static_cast<gssize>(body.size()), nullptr,
                                                   nullptr, nullptr, hold.cancellable.get(), on_page_answered,
                                                   GSIZE_TO_POINTER(hold.generation));
    return true;
}

void drop_held_navigation(WebKitWebView* view) {
    if (view) hold_of(view).settle(false);
}

}  // namespace pellavo
