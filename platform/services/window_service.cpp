/*
 * Answers the page's window commands for the single main window: it lists windows, closes the
 * window, toggles maximizing, and answers read-only queries through a table of lambdas that each
 * turn GTK/GDK state into JSON. Every command except "get_all_windows" first checks that the
 * requested label is the main window's label and that the window exists.
 */
#include "platform/services/window_service.h"

#include <functional>
#include <map>
#include <string>

#include "platform/app_context.h"
#include "platform/bridge/router.h"
#include "platform/services/args.h"

namespace pellavo {

namespace {

using bridge::Json;

// GTK gives logical pixels; multiplying by the scale gives physical ones: 800×600 at scale 2
// becomes 1600×1200.
Json size_json(int width, int height, int scale) { return {{"width", width * scale}, {"height", height * scale}}; }
Json position_json(int x, int y, int scale) { return {{"x", x * scale}, {"y", y * scale}}; }

bool has_state(GtkWindow* window, GdkWindowState state) {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    // Before the window is realized there is no GdkWindow, so every state reads as false.
    return gdk && (gdk_window_get_state(gdk) & state) != 0;
}

Json monitor_json(GdkMonitor* monitor) {
    // With no monitor the answer is JSON null, so "current_monitor" is null while the window is
    // not realized.
    if (!monitor) return nullptr;
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    const int scale = gdk_monitor_get_scale_factor(monitor);
    const char* model = gdk_monitor_get_model(monitor);
    return {{"name", model ? Json(model) : Json(nullptr)},
            {"size", size_json(area.width, area.height, scale)},
            {"position", position_json(area.x, area.y, scale)},
            {"scaleFactor", scale}};
}

// The window with its decorations; all zero before it is shown.
GdkRectangle frame_of(GtkWindow* window) {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    GdkRectangle frame{0, 0, 0, 0};
    if (gdk) gdk_window_get_frame_extents(gdk, &frame);
    return frame;
}

GdkMonitor* window_monitor(GtkWindow* window) {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    // The monitor that holds most of the window according to GDK; null before the window is
    // realized.
    return gdk ? gdk_display_get_monitor_at_window(gdk_window_get_display(gdk), gdk) : nullptr;
}

// Sizes and positions in physical pixels, as the page's callers expect.
const std::map<std::string, std::function<Json(GtkWindow*)>, std::less<>>& queries() {
    // The transparent comparator `std::less<>` lets `find` take the `string_view` command without
    // building a `std::string`.
    static const std::map<std::string, std::function<Json(GtkWindow*)>, std::less<>> table = {
        {"title", [](GtkWindow* w) { return Json(gtk_window_get_title(w) ? gtk_window_get_title(w) : ""); }},
        {"scale_factor", [](GtkWindow* w) { return Json(gtk_widget_get_scale_factor(GTK_WIDGET(w))); }},
        {"inner_size",
         [](GtkWindow* w) {
             GtkAllocation area;
             // The allocation is the content area without decorations, unlike `frame_of` below.
             gtk_widget_get_allocation(GTK_WIDGET(w), &area);
             return size_json(area.width, area.height, gtk_widget_get_scale_factor(GTK_WIDGET(w)));
         }},
        {"outer_size",
         [](GtkWindow* w) {
             const GdkRectangle frame = frame_of(w);
             return size_json(frame.width, frame.height, gtk_widget_get_scale_factor(GTK_WIDGET(w)));
         }},
        {"inner_position",
         [](GtkWindow* w) {
             GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w));
             int x = 0, y = 0;
             // The content area's origin in screen coordinates; it stays 0,0 while the window is
             // not realized.
             if (gdk) gdk_window_get_origin(gdk, &x, &y);
             return position_json(x, y, gtk_widget_get_scale_factor(GTK_WIDGET(w)));
         }},
        {"outer_position",
         [](GtkWindow* w) {
             const GdkRectangle frame = frame_of(w);
             return position_json(frame.x, frame.y, gtk_widget_get_scale_factor(GTK_WIDGET(w)));
         }},
        {"is_focused", [](GtkWindow* w) { return Json(static_cast<bool>(gtk_window_is_active(w))); }},
        {"is_maximized", [](GtkWindow* w) { return Json(static_cast<bool>(gtk_window_is_maximized(w))); }},
        {"is_minimized", [](GtkWindow* w) { return Json(has_state(w, GDK_WINDOW_STATE_ICONIFIED)); }},
        {"is_fullscreen", [](GtkWindow* w) { return Json(has_state(w, GDK_WINDOW_STATE_FULLSCREEN)); }},
        {"is_always_on_top", [](GtkWindow* w) { return Json(has_state(w, GDK_WINDOW_STATE_ABOVE)); }},
        {"is_visible", [](GtkWindow* w) { return Json(static_cast<bool>(gtk_widget_get_visible(GTK_WIDGET(w)))); }},
        {"is_decorated", [](GtkWindow* w) { return Json(static_cast<bool>(gtk_window_get_decorated(w))); }},
        {"is_resizable", [](GtkWindow* w) { return Json(static_cast<bool>(gtk_window_get_resizable(w))); }},
        {"is_maximizable", [](GtkWindow* w) { return Json(static_cast<bool>(gtk_window_get_resizable(w))); }},
        {"is_minimizable", [](GtkWindow*) { return Json(true); }},
        {"is_closable", [](GtkWindow* w) { return Json(static_cast<bool>(gtk_window_get_deletable(w))); }},
        {"is_enabled", [](GtkWindow* w) { return Json(static_cast<bool>(gtk_widget_is_sensitive(GTK_WIDGET(w)))); }},
        {"theme", [](GtkWindow*) { return Json("light"); }},
        {"current_monitor", [](GtkWindow* w) { return monitor_json(window_monitor(w)); }},
        {"primary_monitor",
         [](GtkWindow* w) {
             // This can be null when the display names no primary monitor, and it is then answered
             // as null.
             return monitor_json(gdk_display_get_primary_monitor(gtk_widget_get_display(GTK_WIDGET(w))));
         }},
        {"available_monitors",
         [](GtkWindow* w) {
             GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w));
             Json list = Json::array();
             for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
                 list.push_back(monitor_json(gdk_display_get_monitor(display, i)));
             }
             return list;
         }},
        {"cursor_position",
         [](GtkWindow* w) {
             GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w));
             GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
             int x = 0, y = 0;
             // The pointer position in screen coordinates, scaled by this window's factor, not by
             // the factor of the monitor the pointer is on.
             if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);
             return position_json(x, y, gtk_widget_get_scale_factor(GTK_WIDGET(w)));
         }},
    };
    return table;
}

}  // namespace

void WindowService::handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) {
    GtkWindow* window = app_->window();
    const std::string& main_label = app_->context()->window.label;
    // The answer holds at most one label, and is empty once the window is gone.
    if (command == "get_all_windows") return reply(bridge::Answer::of_json(window ? Json::array({main_label}) : Json::array()));

    // A missing label means the main window; a label that is present but not a string is an
    // argument error.
    const auto label = call.args.contains("label") ? args::string_of(call, "label") : std::optional(main_label);
    if (!label) return reply(args::argument_error("label"));
    if (*label != main_label || !window) {
        return reply(bridge::Answer::failure("Fenster „" + *label + "“ gibt es nicht.", 400));
    }
    if (command == "destroy") {
        // Answered first: the page that asked goes with the window. At the
        // default priority: a loop never idle (a steady animation, a busy
        // machine) must not keep the window.
        reply(bridge::Answer::of_null());
        // The close runs later from the main loop, after this handler has returned and the answer
        // is sent.
        g_idle_add_full(G_PRIORITY_DEFAULT,
                        [](gpointer data) {
                            static_cast<AppHandle*>(data)->destroy_window();
                            return G_SOURCE_REMOVE;
                        },
                        app_.get(), nullptr);
        return;
    }
    if (command == "internal_toggle_maximize") {
        // A toggle: the next call undoes it, so two calls in a row return the window to its state
        // before the first.
        if (gtk_window_is_maximized(window)) {
            gtk_window_unmaximize(window);
        } else {
            gtk_window_maximize(window);
        }
        return reply(bridge::Answer::of_null());
    }
    // Each query reads the window's current state; an unknown command is answered as unsupported.
    if (const auto query = queries().find(command); query != queries().end()) {
        return reply(bridge::Answer::of_json(query->second(window)));
    }
    reply(bridge::unsupported(call));
}

}  // namespace pellavo
