/*
 * Lets the shell hand the page the files of a drop on the web view. Two signal handlers share one
 * heap DropCapture: drag-data-received stores the drag's URIs, and drag-drop stores the drop
 * point. Whichever completes the pair calls tell_page, which empties the capture and passes the
 * URIs to tell_page_of_drop. That function lets the DroppedFileStore take the drop and emits
 * files_dropped_event with each file's name, size and token. Both handlers catch every exception
 * so none reaches the GTK loop.
 */
#include "platform/shell/file_drop.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gobject_ptr.h"

namespace pellavo {

namespace {

struct DropPoint {
    int x = 0;
    int y = 0;
};

// One drag as the view sees it. The view asks for the drag's data as soon as
// it enters, so the URIs usually arrive before the drop; should they come
// after it, the drop is told then.
struct DropCapture {
    AppHandle* app = nullptr;
    std::shared_ptr<DroppedFileStore> store;
    GObjectPtr<GdkDragContext> context;
    std::vector<std::string> uris;
    std::optional<DropPoint> dropped_at;

    void follow(GdkDragContext* drag) {
        // A signal for a new drag context starts over, dropping URIs and a drop point left from an
        // earlier drag; a repeat signal for the same drag keeps them.
        if (context.get() == drag) return;
        context = ref_object(drag);
        uris.clear();
        dropped_at.reset();
    }

    void tell_page() {
        const DropPoint point = *dropped_at;
        // The capture is emptied before tell_page_of_drop runs, so it is ready for the next drag
        // even when that call throws.
        const std::vector<std::string> taken = std::move(uris);
        context.reset();
        uris.clear();
        dropped_at.reset();
        tell_page_of_drop(*app, *store, taken, point.x, point.y);
    }
};

void report(const char* where, const std::exception& error) {
    std::fprintf(stderr, "file drop: %s failed: %s\n", where, error.what());
}

void on_drag_data_received(GtkWidget*, GdkDragContext* drag, gint, gint, GtkSelectionData* data, guint, guint,
                           gpointer user_data) {
    try {
        auto* capture = static_cast<DropCapture*>(user_data);
        capture->follow(drag);
        const std::unique_ptr<gchar*, decltype(&g_strfreev)> uris(data ? gtk_selection_data_get_uris(data) : nullptr,
                                                                  &g_strfreev);
        // With no selection or no URIs, the capture only follows the drag and waits.
        if (!uris) return;
        for (gchar** uri = uris.get(); *uri; ++uri) capture->uris.emplace_back(*uri);
        if (capture->dropped_at) capture->tell_page();
    } catch (const std::exception& error) {
        report("drag-data-received", error);
    } catch (...) {
    }
}

// Runs before the view's own handler and leaves the drop to it (FALSE).
gboolean on_drag_drop(GtkWidget*, GdkDragContext* drag, gint x, gint y, guint, gpointer user_data) {
    try {
        auto* capture = static_cast<DropCapture*>(user_data);
        capture->follow(drag);
        // The point is kept until URIs exist, so a drop that comes before its data is told when
        // the data arrives.
        capture->dropped_at = DropPoint{x, y};
        if (!capture->uris.empty()) capture->tell_page();
    } catch (const std::exception& error) {
        report("drag-drop", error);
    } catch (...) {
    }
    return FALSE;
}

}  // namespace

void tell_page_of_drop(AppHandle& app, DroppedFileStore& store, const std::vector<std::string>& uris, int x, int y) {
    const auto files = store.take_drop(uris);
    // If none of the URIs is a local file, the page hears nothing.
    if (files.empty()) return;
    bridge::Json list = bridge::Json::array();
    for (const auto& file : files) {
        list.push_back({{"name", file.name}, {"size", file.size}, {"token", file.token}});
    }
    app.emit(files_dropped_event, {{"x", x}, {"y", y}, {"files", std::move(list)}});
}

void capture_file_drops(WebKitWebView* view, AppHandle& app, std::shared_ptr<DroppedFileStore> store) {
    auto* capture = new DropCapture{&app, std::move(store), nullptr, {}, std::nullopt};
    const auto free_capture = +[](gpointer data, GClosure*) { delete static_cast<DropCapture*>(data); };
    g_signal_connect_data(view, "drag-data-received", G_CALLBACK(on_drag_data_received), capture, nullptr,
                          GConnectFlags(0));
    // The second connection owns the capture: it goes with the view.
    g_signal_connect_data(view, "drag-drop", G_CALLBACK(on_drag_drop), capture, free_capture, GConnectFlags(0));
}

}  // namespace pellavo
