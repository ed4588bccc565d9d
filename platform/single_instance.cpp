#include "platform/single_instance.h"

#include <cstdio>
#include <exception>
#include <thread>

namespace pellavo {

namespace {

// The object path GApplication exports for `id`: its dots as slashes.
std::string object_path_of(const std::string& id) {
    std::string path = "/" + id;
    for (char& c : path) {
        if (c == '.') c = '/';
        else if (c == '-') c = '_';
    }
    return path;
}

constexpr const char* kBus = "org.freedesktop.DBus";
// Registrations tried at most, each but the first once the name is free.
constexpr int kRegisterAttempts = 3;
constexpr const char* kBusPath = "/org/freedesktop/DBus";

// A call on the bus itself; false when it did not answer.
bool call_bus(GDBusConnection* connection, const char* method, const std::string& name, const char* reply_type,
              GVariant** reply) {
    *reply = g_dbus_connection_call_sync(connection, kBus, kBusPath, kBus, method, g_variant_new("(s)", name.c_str()),
                                         G_VARIANT_TYPE(reply_type), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    return *reply != nullptr;
}

bool name_has_owner(GDBusConnection* connection, const std::string& name) {
    GVariant* reply = nullptr;
    if (!call_bus(connection, "NameHasOwner", name, "(b)", &reply)) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

// Waits until no one holds `name`, polling the bus until `deadline`; false
// when the name was still held then.
bool wait_until_name_free(GDBusConnection* connection, const std::string& name,
                          std::chrono::steady_clock::time_point deadline) {
    while (name_has_owner(connection, name)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The application registered for `id`, or null with the reason in `problem`.
GObjectPtr<GApplication> register_as_primary(const std::string& id, std::string& problem) {
    GObjectPtr<GApplication> application(g_application_new(id.c_str(), G_APPLICATION_DEFAULT_FLAGS));
    GError* raw_error = nullptr;
    // Without a session bus this succeeds as a program of its own.
    const bool registered = g_application_register(application.get(), nullptr, &raw_error);
    const GErrorPtr error(raw_error);
    if (!registered) {
        problem = error ? error->message : "?";
        return nullptr;
    }
    if (g_application_get_is_remote(application.get())) {
        problem = "another process holds it";
        return nullptr;
    }
    return application;
}

void on_activate(GApplication*, gpointer data) {
    try {
        (*static_cast<std::function<void()>*>(data))();
    } catch (const std::exception& error) {  // never past the main loop
        std::fprintf(stderr, "presenting the window failed: %s\n", error.what());
    }
}

}  // namespace

std::string instance_id(const std::string& base, const std::filesystem::path& data_folder) {
    const GCharPtr digest(g_compute_checksum_for_string(G_CHECKSUM_SHA256, data_folder.c_str(), -1));
    // An element may not begin with a digit.
    return base + ".f" + std::string(digest.get(), 24);
}

InstanceName::InstanceName(const std::string& id, std::function<void()> present, std::chrono::milliseconds release_wait)
    : present_(std::move(present)) {
    if (!g_application_id_is_valid(id.c_str())) return;
    const auto deadline = std::chrono::steady_clock::now() + release_wait;
    std::string problem;
    GObjectPtr<GApplication> application = register_as_primary(id, problem);
    // This program holds the data folder, so whoever still holds its name is
    // a program that has ended on it (the one an update's restart replaces,
    // or one that was killed): the bus drops that one's connection only once
    // it notices, and the name is free a moment later.
    for (int attempt = 1; !application; ++attempt) {
        const GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
        if (attempt == kRegisterAttempts || !bus || !wait_until_name_free(bus.get(), id, deadline)) {
            std::fprintf(stderr, "the program's name on the session bus is not available: %s\n", problem.c_str());
            return;
        }
        application = register_as_primary(id, problem);
    }
    // GLib ends a program whose shared session bus connection closes (with
    // SIGTERM, so without the page's last save); this program has no reason
    // to end with its bus.
    if (GDBusConnection* connection = g_application_get_dbus_connection(application.get())) {
        g_dbus_connection_set_exit_on_close(connection, FALSE);
    }
    handler_ = g_signal_connect(application.get(), "activate", G_CALLBACK(on_activate), &present_);
    id_ = id;
    application_ = std::move(application);
}

InstanceName::~InstanceName() {
    if (!application_) return;
    if (handler_) g_signal_handler_disconnect(application_.get(), handler_);
    // Given back before the data folder is: GApplication only sends its
    // release on its way out, and the program that takes the folder next
    // would find the name still held.
    if (GDBusConnection* connection = g_application_get_dbus_connection(application_.get())) {
        GVariant* reply = nullptr;
        if (call_bus(connection, "ReleaseName", id_, "(u)", &reply)) g_variant_unref(reply);
    }
}

bool present_running_instance(const std::string& id, std::chrono::milliseconds timeout) {
    if (!g_application_id_is_valid(id.c_str())) return false;
    // A connection of its own, not the process's shared one: nothing of it
    // lingers, and it can be used from any thread.
    const GCharPtr address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (!address) return false;
    const GObjectPtr<GDBusConnection> connection(g_dbus_connection_new_for_address_sync(
        address.get(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr));
    if (!connection) return false;
    // Activate(a{sv}) of org.gtk.Application, as a second GApplication would
    // send it; the answer says that the running one took it.
    GVariant* reply = g_dbus_connection_call_sync(
        connection.get(), id.c_str(), object_path_of(id).c_str(), "org.gtk.Application", "Activate",
        g_variant_new("(@a{sv})", g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0)), nullptr,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, static_cast<int>(timeout.count()), nullptr, nullptr);
    if (!reply) return false;
    g_variant_unref(reply);
    g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
    return true;
}

}  // namespace pellavo
