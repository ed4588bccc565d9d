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

TEST(SingleInstance, WithoutASessionBusTheProgramRunsAndNoneIsReached) {
    ScratchFolder home;
    const std::string nowhere = "unix:path=" + (home / "no-bus").string();
    const ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", nowhere.c_str());
    const std::string id = instance_id("com.pellavo.app", home.path());
    const InstanceName running(id, [] {});
    EXPECT_FALSE(present_running_instance(id));
}

}  // namespace
