/*
 * Schedules a callback for when the main context goes idle or a timeout passes, whichever fires
 * first. Both sources share one Rest through a RestPtr each; the first to fire runs resume and
 * destroys both sources, whose callback data then releases its hold on the Rest.
 */
#include "platform/main_loop_rest.h"

#include <cstdio>
#include <exception>
#include <memory>

#include <glib.h>

namespace pellavo {

namespace {

// One rest, ended by whichever of its two sources comes first.
struct Rest {
    std::function<void()> resume;
    GSource* idle = nullptr;
    GSource* deadline = nullptr;

    ~Rest() {
        for (GSource* source : {idle, deadline}) {
            if (!source) continue;
            g_source_destroy(source);
            g_source_unref(source);
        }
    }
};
using RestPtr = std::shared_ptr<Rest>;

gboolean end_rest(gpointer data) {
    // Copied out before the sources are destroyed, since destroying them frees the callback data
    // this pointer came from.
    const RestPtr rest = *static_cast<RestPtr*>(data);
    std::function<void()> resume = std::move(rest->resume);
    // Left empty so that a later dispatch finds nothing and resume runs at most once.
    rest->resume = nullptr;
    for (GSource* source : {rest->idle, rest->deadline}) g_source_destroy(source);
    if (!resume) return G_SOURCE_REMOVE;
    try {
        resume();
    } catch (const std::exception& error) {  // never past the main loop
        std::fprintf(stderr, "resuming after a rest failed: %s\n", error.what());
    }
    return G_SOURCE_REMOVE;
}

GSource* attach(GSource* source, int priority, const RestPtr& rest, GMainContext* context) {
    g_source_set_priority(source, priority);
    g_source_set_callback(source, end_rest, new RestPtr(rest), [](gpointer data) { delete static_cast<RestPtr*>(data); });
    g_source_attach(source, context);
    return source;
}

}  // namespace

void resume_after_rest(std::function<void()> resume, std::chrono::milliseconds longest) {
    auto rest = std::make_shared<Rest>();
    rest->resume = std::move(resume);
    GMainContext* context = g_main_context_ref_thread_default();
    rest->idle = attach(g_idle_source_new(), G_PRIORITY_DEFAULT_IDLE, rest, context);
    // With the default of 16 ms this is a 16 ms timeout at default priority, above the idle's, so
    // a loop that is never idle still resumes.
    rest->deadline = attach(g_timeout_source_new(static_cast<guint>(longest.count())), G_PRIORITY_DEFAULT, rest, context);
    g_main_context_unref(context);
}

}  // namespace pellavo
