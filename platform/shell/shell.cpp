/*
 * Builds the program's single GTK window around a WebKit view and runs the GTK main loop until it
 * quits. ShellBuilder gathers the set-up hook, the first-document script, extra services, the
 * command handler and the file worker. run() puts these into a bridge::Router beside the built-in
 * app, event, window and drop services, gives that router to the ipc scheme, and then creates the
 * web context, scripts, settings, view and window in that order. Every signal handler receives the
 * shared AppHandle, whose window and view pointers are set once the widgets exist and cleared on
 * destroy.
 */
#include "platform/shell/shell.h"

#include <filesystem>

#include "platform/gobject_ptr.h"
#include "platform/drop/drop_service.h"
#include "platform/paths.h"
#include "platform/services/app_service.h"
#include "platform/services/event_service.h"
#include "platform/services/window_service.h"
#include "platform/shell/file_drop.h"
#include "platform/shell/held_navigation.h"
#include "platform/shell/page_scripts.h"
#include "platform/shell/schemes.h"
#include "platform/test_hooks.h"

namespace pellavo {

namespace {

constexpr const char* app_page_prefix = "app://localhost/";

// The page follows a dark desktop theme unless GTK itself is held light;
// GTK_THEME must go before gtk_init reads it.
void keep_light_theme() {
    // Null when GTK has no default screen; the theme is then left as it is.
    GtkSettings* settings = gtk_settings_get_default();
    if (!settings) return;
    // Sets both the light variant and the Adwaita theme, so a desktop-wide dark preference or a
    // different theme does not reach the window.
    g_object_set(settings, "gtk-application-prefer-dark-theme", FALSE, "gtk-theme-name", "Adwaita", nullptr);
}

bool is_app_page(const char* uri) { return uri && g_str_has_prefix(uri, app_page_prefix); }

// Returning TRUE claims the decision as handled here. FALSE leaves the remaining decision types,
// such as responses, to WebKit's default handling.
gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    // Window-opening requests, such as target=_blank links, are dropped, and on_create likewise
    // creates no second view.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        const char* uri = webkit_uri_request_get_uri(request);
        if (is_app_page(uri)) {
            // When hold_navigation_for_pending_save returns true, the decision is neither used nor
            // ignored here, yet TRUE still claims it, so the navigation stays pending with that
            // function.
            if (hold_navigation_for_pending_save(view, decision, action)) return TRUE;
            webkit_policy_decision_use(decision);
        } else {
            // Any other scheme or host, such as an http link, is refused, and the refused URI is
            // passed to the test hooks.
            webkit_policy_decision_ignore(decision);
            test_hooks::record_refused_navigation(uri);
        }
        return TRUE;
    }
    return FALSE;
}

// Returning null from the create signal means no new view is opened for window.open or similar
// requests.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// A new page load starts with no subscriptions: a reloaded page must not
// leave the window held by handlers that no longer exist.
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    // Only the start of a load clears the listeners. Later events of the same load leave alone the
    // listeners that the new page has already registered.
    if (event == WEBKIT_LOAD_STARTED) static_cast<AppHandle*>(data)->listeners().clear();
}

void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    // A web process that has died takes its page's handlers with it, just as a reload does, so the
    // listeners are cleared here too.
    static_cast<AppHandle*>(data)->listeners().clear();
}

gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<AppHandle*>(data)->request_close();
    // TRUE stops GTK from destroying the window itself. request_close decides whether and when the
    // window goes.
    return TRUE;
}

// Ctrl acts as ⌘ here: Ctrl+Q and Ctrl+W ask to close, through the same held
// close request as the title bar.
gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer data) {
    // Only Control, Alt, Super and Meta are compared. Shift and lock keys are masked away, so
    // Ctrl+Shift+Q still closes while Ctrl+Alt+Q does not.
    const GdkModifierType modifiers = static_cast<GdkModifierType>(
        event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_META_MASK));
    if (modifiers != GDK_CONTROL_MASK) return FALSE;
    // Lowered so that an uppercase keyval, from Shift or Caps Lock, matches as well.
    const guint key = gdk_keyval_to_lower(event->keyval);
    if (key != GDK_KEY_q && key != GDK_KEY_w) return FALSE;
    static_cast<AppHandle*>(data)->request_close();
    return TRUE;
}

void on_window_destroy(GtkWidget*, gpointer data) {
    auto* app = static_cast<AppHandle*>(data);
    // This handler is connected before the swapped destroy handler in run(), so view() is still
    // set here when any held navigation is dropped.
    drop_held_navigation(app->view());
    // Ends the loop with the exit code the handle has recorded, which is also the value run()
    // returns.
    app->quit(app->exit_code());
}

GtkWidget* on_automation_create_web_view(WebKitAutomationSession*, gpointer data) {
    // WebDriver is given the existing main view instead of a new one.
    return GTK_WIDGET(static_cast<AppHandle*>(data)->view());
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    auto* app = static_cast<AppHandle*>(data);
    const auto& context = *app->context();
    WebKitApplicationInfo* info = webkit_application_info_new();
    // The session learns the program's executable name and its major, minor and patch version from
    // the AppContext that run() stored.
    webkit_application_info_set_name(info, context.package.executable.c_str());
    webkit_application_info_set_version(info, context.version.major, context.version.minor, context.version.patch);
    webkit_automation_session_set_application_info(session, info);
    // Releases only this function's reference to the info.
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), app);
}

// WebDriver ends its session by closing the view.
void on_view_close(WebKitWebView*, gpointer data) { static_cast<AppHandle*>(data)->destroy_window(); }

GObjectPtr<WebKitWebContext> make_web_context() {
    // The web view's own storage (local storage) lives beside the data
    // folder, not in it, so the page's files stay the page's.
    auto support = application_support_dir();
    // With no application-support folder, the context uses WebKit's default storage locations.
    if (!support) return GObjectPtr<WebKitWebContext>(webkit_web_context_new());
    // For a support folder S, data goes to S/pellavo-webview and the cache to
    // S/pellavo-webview/cache.
    const std::string data_dir = (*support / "pellavo-webview").string();
    const std::string cache_dir = (*support / "pellavo-webview" / "cache").string();
    GObjectPtr<WebKitWebsiteDataManager> manager(WEBKIT_WEBSITE_DATA_MANAGER(
        g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data_dir.c_str(),
                     "base-cache-directory", cache_dir.c_str(), nullptr)));
    // The local GObjectPtr releases only this function's reference to the manager when it returns.
    return GObjectPtr<WebKitWebContext>(webkit_web_context_new_with_website_data_manager(manager.get()));
}

// The interface is German only. Without this the engine takes its language
// from the system locale: with LANG=C it shows date fields in US order and
// answers navigator.language and Intl in English.
void speak_german(WebKitWebContext* context) {
    // A null-terminated list in order of preference: German as used in Germany first, then German
    // in general.
    const gchar* const languages[] = {"de-DE", "de", nullptr};
    webkit_web_context_set_preferred_languages(context, languages);
}

// Added for the top frame at document start; the caller owns the reference.
WebKitUserScript* add_document_start_script(WebKitUserContentManager* manager, const std::string& source) {
    // Top frame only, before any page script runs, and with no allow or block lists, so it applies
    // to every URL that frame loads.
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    return script;
}

void add_user_script(WebKitUserContentManager* manager, const std::string& source) {
    // Scripts kept for every document need no handle afterwards, so the returned reference is
    // released at once.
    webkit_user_script_unref(add_document_start_script(manager, source));
}

// Runs in the first document that commits and in no later one: a reload or
// a restarted web process starts without it. The web process has run
// document-start scripts by the time the UI process hears of the commit.
void add_first_document_script(WebKitWebView* view, WebKitUserContentManager* manager, const std::string& source) {
    struct Pending {
        // Shared by the signal handler and its destroy notify: the script to remove and the
        // handler id to disconnect.
        WebKitUserScript* script;
        gulong handler;
    };
    // The handler id is filled in only after g_signal_connect_data returns. Connecting emits
    // nothing, so the handler cannot run before the id is set.
    auto* pending = new Pending{add_document_start_script(manager, source), 0};
    const auto on_load_changed = +[](WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
        // Only the commit matters. By then the committing document has run the script, so removing
        // it now keeps it out of every later document.
        if (event != WEBKIT_LOAD_COMMITTED) return;
        auto* pending = static_cast<Pending*>(data);
        webkit_user_content_manager_remove_script(webkit_web_view_get_user_content_manager(view), pending->script);
        // Disconnecting from inside the handler lets GLib release the closure, which runs
        // free_pending, so pending must not be used after this line.
        g_signal_handler_disconnect(view, pending->handler);
    };
    // Destroy notify for the connection: drops the script reference taken by
    // add_document_start_script and frees the Pending struct, whether the handler ran first or the
    // view went first.
    const auto free_pending = +[](gpointer data, GClosure*) {
        auto* pending = static_cast<Pending*>(data);
        webkit_user_script_unref(pending->script);
        delete pending;
    };
    // Flags of zero connect the handler to run before the default handler, in connection order
    // with the other load-changed handlers.
    pending->handler = g_signal_connect_data(view, "load-changed", G_CALLBACK(on_load_changed), pending, free_pending,
                                             GConnectFlags(0));
}

void set_window_icon(GtkWindow* window, const std::vector<std::uint8_t>& pixels) {
    // The pixels must be a square of window_icon_size in RGBA, four bytes each. A size of 64, for
    // instance, needs 64*64*4 = 16384 bytes; any other length leaves the window without an icon.
    if (pixels.size() != static_cast<std::size_t>(window_icon_size * window_icon_size * 4)) return;
    // The rowstride is width times four, with no padding. The destroy function is null because the
    // vector still owns the bytes.
    GObjectPtr<GdkPixbuf> icon(gdk_pixbuf_new_from_data(pixels.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                        window_icon_size, window_icon_size,
                                                        window_icon_size * 4, nullptr, nullptr));
    // The pixbuf borrows the pixels; the window keeps a copy of its own.
    GObjectPtr<GdkPixbuf> copy(gdk_pixbuf_copy(icon.get()));
    gtk_window_set_icon(window, copy.get());
}

}  // namespace

// The handle exists from construction, so app() can be given to services before run().
ShellBuilder::ShellBuilder() : app_(std::make_shared<AppHandle>()) {}

ShellBuilder& ShellBuilder::setup(SetupHook hook) {
    setup_ = std::move(hook);
    return *this;
}

ShellBuilder& ShellBuilder::first_document_script(FirstDocumentScript script) {
    first_document_script_ = std::move(script);
    return *this;
}

ShellBuilder& ShellBuilder::service(const std::string& name, std::shared_ptr<Service> service) {
    services_.emplace_back(name, std::move(service));
    return *this;
}

ShellBuilder& ShellBuilder::command_handler(bridge::CommandHandler handler) {
    handler_ = std::move(handler);
    return *this;
}

ShellBuilder& ShellBuilder::file_worker(std::shared_ptr<FileWorker> worker) {
    file_worker_ = std::move(worker);
    return *this;
}

ShellBuilder& ShellBuilder::automation(bool enabled) {
    automation_ = enabled;
    return *this;
}

ShellBuilder& ShellBuilder::arguments(std::vector<std::string> arguments) {
    // Stored straight into the handle rather than in the builder.
    app_->arguments_ = std::move(arguments);
    return *this;
}

Result<int> ShellBuilder::run(AppContext context) {
    // Cleared before gtk_init_check reads it, and keep_light_theme runs right after, so neither
    // the environment nor the desktop settings darken the window.
    g_unsetenv("GTK_THEME");
    if (!gtk_init_check(nullptr, nullptr)) return Result<int>::failure("cannot open the display");
    keep_light_theme();

    AppHandle& app = *app_;
    // Points at run's own argument, so it is valid only while run is executing, and it is reset to
    // null before run returns.
    app.context_ = &context;
    const WindowConfig& window_config = context.window;

    auto router = std::make_shared<bridge::Router>(context.permissions);
    for (auto& [name, service] : services_) router->add_service(name, std::move(service));
    // The caller's services are moved into the router and the list is emptied, so the builder
    // keeps no reference to them.
    services_.clear();
    // The built-in services are added after the caller's, under the fixed names app, event, window
    // and drop.
    router->add_service("app", std::make_shared<AppService>(app_));
    router->add_service("event", std::make_shared<EventService>(app_));
    router->add_service("window", std::make_shared<WindowService>(app_));
    auto dropped_files = std::make_shared<DroppedFileStore>();
    // With no worker given, the drop service gets a worker of its own, which the builder then
    // keeps.
    if (!file_worker_) file_worker_ = std::make_shared<FileWorker>();
    router->add_service("drop", std::make_shared<DropService>(dropped_files, file_worker_));
    // handler_ is empty when command_handler was never called.
    router->set_command_handler(handler_);

    GObjectPtr<WebKitWebContext> web_context = make_web_context();
    speak_german(web_context.get());
    register_app_scheme(web_context.get(), app);
    // The ipc scheme receives a share of the router, which keeps the router alive beyond this
    // function's local pointer.
    register_ipc_scheme(web_context.get(), app, router);
    if (automation_) {
        webkit_web_context_set_automation_allowed(web_context.get(), TRUE);
        // The handle goes to the session callback as its data, so automation can reach the main
        // view.
        g_signal_connect(web_context.get(), "automation-started", G_CALLBACK(on_automation_started), &app);
    }

    GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
    // Three scripts run at document start in every top-frame document: the window label from the
    // configuration, the link-click script and the alert replacement.
    add_user_script(content.get(), page_scripts::window_label(window_config.label));
    add_user_script(content.get(), page_scripts::link_click());
    add_user_script(content.get(), page_scripts::alert_to_message_box());

    GObjectPtr<WebKitSettings> settings(webkit_settings_new());
    webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), FALSE);
    // Developer tools and script-opened windows are off. Console messages go to stdout only under
    // automation, where a test driver can read them.
    if (automation_) webkit_settings_set_enable_write_console_messages_to_stdout(settings.get(), TRUE);

    // All properties are given at construction, as the web context, content manager and automation
    // flag cannot be set later.
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context.get(),
                                              "user-content-manager", content.get(), "settings", settings.get(),
                                              "is-controlled-by-automation", automation_ ? TRUE : FALSE, nullptr));
    hold_navigations_for_pending_save(view);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &app);
    g_signal_connect(view, "create", G_CALLBACK(on_create), &app);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &app);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), &app);
    if (automation_) g_signal_connect(view, "close", G_CALLBACK(on_view_close), &app);
    // The same dropped-file store serves both the view's drop capture and the drop service, so
    // files dropped on the view are the files the page can ask for.
    capture_file_drops(view, app, dropped_files);
    test_hooks::deliver_drops_on_signal(app, dropped_files);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), window_config.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), window_config.width, window_config.height);
    GdkGeometry limits{};
    limits.min_width = window_config.min_width;
    limits.min_height = window_config.min_height;
    // Only the minimum size is a hint here. GDK_HINT_MIN_SIZE makes GTK read min_width and
    // min_height and ignore the other, zeroed fields.
    gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &limits, GDK_HINT_MIN_SIZE);
    gtk_window_set_resizable(GTK_WINDOW(window), window_config.resizable);
    set_window_icon(GTK_WINDOW(window), context.window_icon);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    g_signal_connect(window, "delete-event", G_CALLBACK(on_delete_event), &app);
    g_signal_connect(window, "key-press-event", G_CALLBACK(on_key_press), &app);
    // Connected before the swapped destroy handler below, so on_window_destroy runs while the
    // handle's pointers are still set.
    g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroy), &app);
    test_hooks::record_frames(window);
    // The handle's window and view are null until this point and become null again on destroy.
    app.window_ = GTK_WINDOW(window);
    app.view_ = view;
    // Cleared when the widgets go, so nothing reaches a destroyed window.
    g_signal_connect_swapped(window, "destroy", G_CALLBACK(+[](AppHandle* handle) {
                                 handle->window_ = nullptr;
                                 handle->view_ = nullptr;
                             }),
                             &app);

    // The hook's work (the migration) may change what the first document is
    // given. Both run before the loop, so before the page's first request is
    // answered; a wait for the first document's script meanwhile overlaps
    // the start of the web process.
    if (setup_) setup_(app);
    // The load is only queued here. The schemes answer once gtk_main runs, which is why the
    // first-document script can still be added after this call.
    webkit_web_view_load_uri(view, (std::string(app_page_prefix) + window_config.start_url).c_str());
    gtk_widget_show_all(window);
    // The script is asked for after the set-up hook has run, since its answer may depend on that
    // hook. An empty optional adds no script.
    if (first_document_script_) {
        if (auto source = first_document_script_()) add_first_document_script(view, content.get(), *source);
    }

    // Blocks until AppHandle::quit ends the loop, as on_window_destroy does.
    gtk_main();
    // If the loop ended while the window still exists, it is destroyed here, which runs its
    // destroy handlers and clears the handle's pointers.
    if (app.window_) gtk_widget_destroy(GTK_WIDGET(app.window_));
    // Cleared before run's argument goes out of scope, so nothing reads a dangling context.
    app.context_ = nullptr;
    return app.exit_code();
}

}  // namespace pellavo
