#include "platform/shell/held_reload.h"

#include <string>

#include "platform/gobject_ptr.h"

namespace pellavo {

namespace {

// A page that never answers (stuck in a loop, or without the function) still
// reloads, after this long.
constexpr guint answer_wait_seconds = 20;

struct ReloadHold {
    bool waiting = false;
    bool let_through = false;
    guint timeout = 0;
    GObjectPtr<GCancellable> cancellable;

    ~ReloadHold() { stop_waiting(); }

    void stop_waiting() {
        if (timeout != 0) g_source_remove(timeout);
        timeout = 0;
        if (cancellable) g_cancellable_cancel(cancellable.get());
        cancellable.reset();
        waiting = false;
    }
};

constexpr const char* hold_key = "pellavo-reload-hold";

ReloadHold& hold_of(WebKitWebView* view) {
    auto* hold = static_cast<ReloadHold*>(g_object_get_data(G_OBJECT(view), hold_key));
    if (!hold) {
        hold = new ReloadHold;
        g_object_set_data_full(G_OBJECT(view), hold_key, hold,
                               +[](gpointer data) { delete static_cast<ReloadHold*>(data); });
    }
    return *hold;
}

void reload_now(WebKitWebView* view) {
    ReloadHold& hold = hold_of(view);
    if (!hold.waiting) return;
    hold.stop_waiting();
    hold.let_through = true;
    webkit_web_view_reload(view);
}

void on_page_answered(GObject* source, GAsyncResult* result, gpointer) {
    GError* raw = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &raw);
    GErrorPtr error(raw);
    if (value) g_object_unref(value);
    // Cancelled: the bound ran out first and reloaded, or the view is going.
    if (error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
    // A page that failed to answer (a thrown error, a lost web process) has
    // nothing more to write: the reload goes ahead all the same.
    reload_now(WEBKIT_WEB_VIEW(source));
}

gboolean on_answer_wait_over(gpointer data) {
    auto* view = static_cast<WebKitWebView*>(data);
    hold_of(view).timeout = 0;
    reload_now(view);
    return G_SOURCE_REMOVE;
}

std::string before_reload_body() {
    return std::string("const before = window.") + before_reload_function +
           ";\nif (typeof before === \"function\") await before();\nreturn null;";
}

}  // namespace

bool hold_reload_for_pending_save(WebKitWebView* view, WebKitPolicyDecision* decision,
                                  WebKitNavigationAction* action) {
    if (webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_RELOAD) return false;
    ReloadHold& hold = hold_of(view);
    if (hold.let_through) {
        hold.let_through = false;
        return false;
    }
    webkit_policy_decision_ignore(decision);
    if (hold.waiting) return true;
    hold.waiting = true;
    hold.cancellable.reset(g_cancellable_new());
    // The bound holds a reference of its own, so a view destroyed meanwhile
    // is not reloaded after it is freed.
    hold.timeout = g_timeout_add_seconds_full(G_PRIORITY_DEFAULT, answer_wait_seconds, on_answer_wait_over,
                                              g_object_ref(view), g_object_unref);
    const std::string body = before_reload_body();
    webkit_web_view_call_async_javascript_function(view, body.c_str(), static_cast<gssize>(body.size()), nullptr,
                                                   nullptr, nullptr, hold.cancellable.get(), on_page_answered,
                                                   nullptr);
    return true;
}

}  // namespace pellavo
