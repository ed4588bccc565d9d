/*
 * Sends host-to-page messages and carries out window lifetime steps. emit and send_channel build a
 * guarded call on the page's IPC receiver and run it through evaluate, which does nothing while no
 * view exists. request_close hands a close to a listening page or else destroys the window, and
 * quit ends the GTK main loop once.
 */
#include "platform/shell/app_handle.h"

#include "platform/page_globals.h"

namespace pellavo {

namespace {

// Bytes that are not valid UTF-8 become the replacement character instead of making dump throw.
std::string script_literal(const bridge::Json& value) {
    // ASCII only, so the text is a valid script whatever the payload holds.
    return value.dump(-1, ' ', true, bridge::Json::error_handler_t::replace);
}

// "window.<receiver> && window.<receiver>.<method>(<arguments>);"
std::string receiver_call(const char* method, const std::string& arguments) {
    const std::string receiver = std::string("window.") + page_globals::ipc_receiver;
    return receiver + " && " + receiver + "." + method + "(" + arguments + ");";
}

}  // namespace

void AppHandle::evaluate(const std::string& script) const {
    if (!view_) return;
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
}

void AppHandle::emit(const std::string& event, const bridge::Json& payload) const {
    evaluate(receiver_call("emit", script_literal(event) + ", " + script_literal(payload)));
}

void AppHandle::send_channel(std::uint32_t channel, const bridge::Json& message) const {
    evaluate(receiver_call("channel", std::to_string(channel) + ", " + script_literal(message)));
}

bool AppHandle::request_close() {
    if (!window_) return false;
    if (listeners_.has(close_requested_event)) {
        emit(close_requested_event, nullptr);
        return true;
    }
    destroy_window();
    return false;
}

void AppHandle::present() const {
    if (window_) gtk_window_present(window_);
}

void AppHandle::destroy_window() {
    if (window_) gtk_widget_destroy(GTK_WIDGET(window_));
}

void AppHandle::quit(int code) {
    exit_code_ = code;
    // The code is stored first, so a later quit still changes what exit_code returns, while
    // gtk_main_quit runs only once.
    if (quitting_) return;
    quitting_ = true;
    gtk_main_quit();
}

}  // namespace pellavo
