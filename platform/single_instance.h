#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include <gio/gio.h>

#include "platform/gobject_ptr.h"

namespace pellavo {

// The name on the session bus of the program that runs on `data_folder`:
// `base` ("com.pellavo.app") and a hash of the folder, so that programs on
// other data folders (the tests run many at once) never meet.
std::string instance_id(const std::string& base, const std::filesystem::path& data_folder);

// Held by the program that runs on a data folder, taken once it holds the
// folder's lock: a later start on the same folder reaches it through
// present_running_instance, and `present` then runs on the main loop. A
// name still held by a program that has ended is waited for, at most
// `release_wait`. Without a session bus, or when the name stays taken, it
// holds nothing and the program runs as before. Given back when it goes,
// before the folder's lock is.
class InstanceName {
public:
    InstanceName(const std::string& id, std::function<void()> present,
                 std::chrono::milliseconds release_wait = std::chrono::seconds(5));
    ~InstanceName();
    InstanceName(const InstanceName&) = delete;
    InstanceName& operator=(const InstanceName&) = delete;

    bool held() const { return application_ != nullptr; }

private:
    GObjectPtr<GApplication> application_;
    std::string id_;
    std::function<void()> present_;
    gulong handler_ = 0;
};

// Asks the program that holds `id` to present its window, waiting at most
// `timeout` for its answer; false when none answered (no session bus, no
// such program, or it did not answer in time).
bool present_running_instance(const std::string& id, std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace pellavo
