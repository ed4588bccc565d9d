#include "platform/single_instance.h"

#include <atomic>
#include <optional>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "tests/main_loop.h"
#include "tests/private_session_bus.h"
#include "tests/scoped_env.h"
#include "tests/scratch_folder.h"

namespace {

using pellavo::instance_id;
using pellavo::InstanceName;
using pellavo::present_running_instance;

TEST(SingleInstance, EachDataFolderHasAValidNameOfItsOwn) {
    const char* folders[] = {"/home/a/.local/share/com.pellavo.app", "/home/b/.local/share/com.pellavo.app",
                             "/tmp/pellavo-e2e-Xy1/com.pellavo.app", "/tmp/mit Leer zeichen/Ärzte & Co./com.pellavo.app"};
    std::set<std::string> ids;
    for (const char* folder : folders) {
        const std::string id = instance_id("com.pellavo.app", folder);
        EXPECT_TRUE(g_application_id_is_valid(id.c_str())) << id;
        EXPECT_TRUE(id.starts_with("com.pellavo.app.")) << id;
        EXPECT_EQ(instance_id("com.pellavo.app", folder), id);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), std::size(folders));
}

TEST(SingleInstance, ASecondStartReachesTheProgramOnItsFolderOverTheSessionBus) {
    std::optional<PrivateSessionBus> bus(std::in_place);
    ASSERT_TRUE(bus->up());
    const std::string id = instance_id("com.pellavo.app", "/data/one");
    std::atomic<int> presented = 0;
    const InstanceName running(id, [&] { ++presented; });
    ASSERT_TRUE(running.held());
    // The second start is another process; here a thread, since the
    // running one answers on this thread's main loop.
    std::atomic<bool> reached = false, finished = false;
    std::thread second([&] {
        reached = present_running_instance(id);
        finished = true;
    });
    run_main_loop_until([&] { return finished.load(); });
    second.join();
    EXPECT_TRUE(reached);
    EXPECT_EQ(presented, 1);
    EXPECT_FALSE(present_running_instance(instance_id("com.pellavo.app", "/data/two")));

    // The program outlives its bus: GLib would end it with SIGTERM, before
    // the page's last save.
    GDBusConnection* shared = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(shared, nullptr);
    bool told = false;  // after GLib's own handler, which would end the process
    g_signal_connect_after(shared, "closed", G_CALLBACK(+[](GDBusConnection*, gboolean, GError*, gpointer data) {
                               *static_cast<bool*>(data) = true;
                           }),
                           &told);
    bus.reset();
    run_main_loop_until([&] { return told; });
    EXPECT_TRUE(told);
    g_signal_handlers_disconnect_by_data(shared, &told);
    g_object_unref(shared);
}

// A connection to the session bus of its own, as another process has.
GDBusConnection* own_connection() {
    pellavo::GCharPtr address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (!address) return nullptr;
    return g_dbus_connection_new_for_address_sync(
        address.get(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
}

guint32 call_bus(GDBusConnection* connection, const char* method, const std::string& name, guint32 flags) {
    GVariant* reply = g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
        flags == 0 ? g_variant_new("(s)", name.c_str()) : g_variant_new("(su)", name.c_str(), flags), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (!reply) return 0;
    guint32 answer = 0;
    GVariant* first = g_variant_get_child_value(reply, 0);
    answer = g_variant_is_of_type(first, G_VARIANT_TYPE_BOOLEAN) ? g_variant_get_boolean(first) : g_variant_get_uint32(first);
    g_variant_unref(first);
    g_variant_unref(reply);
    return answer;
}

// Ends the bus once the main loop has run the shared connection's last
// answers, so that the next test's programs connect anew.
void end_bus(std::optional<PrivateSessionBus>& bus) {
    GDBusConnection* shared = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    bool closed = false;
    if (shared != nullptr) {
        g_signal_connect(shared, "closed", G_CALLBACK(+[](GDBusConnection*, gboolean, GError*, gpointer data) {
                             *static_cast<bool*>(data) = true;
                         }),
                         &closed);
    }
    bus.reset();
    if (shared == nullptr) return;
    run_main_loop_until([&] { return closed; });
    g_signal_handlers_disconnect_by_data(shared, &closed);
    g_object_unref(shared);
}

// The name of a program that has ended on the folder stays held by its
// connection until the bus notices: here it lets go once the new program has
// asked it for its actions, which a registration that finds the name taken
// does. The new program gives the name back as it goes, before the folder.
TEST(SingleInstance, ANameStillHeldByAProgramThatHasEndedIsTakenOnceTheBusLetsItGoAndGivenBackAtTheEnd) {
    std::optional<PrivateSessionBus> bus(std::in_place);
    ASSERT_TRUE(bus->up());
    const std::string id = instance_id("com.pellavo.app", "/data/one");
    struct Ended {
        GMainContext* context = g_main_context_new();
        std::atomic<bool> started = false, asked = false;
    } ended;
    std::thread program([&] {
        g_main_context_push_thread_default(ended.context);
        GDBusConnection* connection = own_connection();
        // DBUS_NAME_FLAG_DO_NOT_QUEUE; 1: now the primary owner
        if (connection != nullptr && call_bus(connection, "RequestName", id, 4) == 1) {
            g_dbus_connection_add_filter(
                connection,
                +[](GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data) -> GDBusMessage* {
                    auto* state = static_cast<Ended*>(data);
                    if (incoming && g_strcmp0(g_dbus_message_get_interface(message), "org.gtk.Actions") == 0) {
                        state->asked = true;
                        g_main_context_wakeup(state->context);
                    }
                    return message;
                },
                &ended, nullptr);
            ended.started = true;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!ended.asked && std::chrono::steady_clock::now() < end) g_main_context_iteration(ended.context, TRUE);
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
        }
        ended.started = true;
        if (connection != nullptr) g_object_unref(connection);
        g_main_context_pop_thread_default(ended.context);
    });
    run_main_loop_until([&] { return ended.started.load(); });
    GDBusConnection* other = own_connection();
    ASSERT_NE(other, nullptr);
    {
        const InstanceName running(id, [] {});
        program.join();
        EXPECT_TRUE(ended.asked);
        EXPECT_TRUE(running.held());
        EXPECT_EQ(call_bus(other, "NameHasOwner", id, 0), 1u);
    }
    EXPECT_EQ(call_bus(other, "NameHasOwner", id, 0), 0u);
    g_object_unref(other);
    g_main_context_unref(ended.context);
    end_bus(bus);
}

TEST(SingleInstance, WithoutASessionBusTheProgramRunsAndNoneIsReached) {
    ScratchFolder home;
    const std::string nowhere = "unix:path=" + (home / "no-bus").string();
    const ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", nowhere.c_str());
    const std::string id = instance_id("com.pellavo.app", home.path());
    const InstanceName running(id, [] {});
    EXPECT_FALSE(present_running_instance(id));
}

}  // namespace
