#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/bridge/call.h"
#include "platform/shell/event_listeners.h"

namespace pellavo {

struct AppContext;

inline constexpr const char* close_requested_event = "window://close-requested";

// The running application as the set-up hook and the services see it: the
// main window and its web view (both null before the window exists and after
// it is gone), host-to-page messages, the held close request and the quit.
// Main thread only.
class AppHandle {
public:
    GtkWindow* window() const { return window_; }
    WebKitWebView* view() const { return view_; }
    const AppContext* context() const { return context_; }
    const std::vector<std::string>& arguments() const { return arguments_; }

    // Runs a script in the page; does nothing without a page.
    void evaluate(const std::string& script) const;
    // window.__PELLAVO_IPC__.emit(event, payload)
    void emit(const std::string& event, const bridge::Json& payload) const;
    // window.__PELLAVO_IPC__.channel(id, message)
    void send_channel(std::uint32_t channel, const bridge::Json& message) const;

    EventListeners& listeners() { return listeners_; }

    // A request to close the window (title bar, Ctrl+Q, Ctrl+W). While the
    // page listens for window://close-requested the window stays and the page
    // is told; otherwise it is destroyed. Returns whether it was held.
    bool request_close();
    // Brings the window to the front (a second start on the same data folder).
    void present() const;
    // Destroys the window now; with it gone the application ends.
    void destroy_window();
    // Ends the event loop; run() then returns `code`.
    void quit(int code);
    int exit_code() const { return exit_code_; }

private:
    friend class ShellBuilder;
    GtkWindow* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    const AppContext* context_ = nullptr;
    std::vector<std::string> arguments_;
    EventListeners listeners_;
    int exit_code_ = 0;
    bool quitting_ = false;
};

}  // namespace pellavo
