/*
 * Runs a dbus-daemon of the test's own, with a config written into a scratch folder, reads the bus
 * address the daemon prints and points DBUS_SESSION_BUS_ADDRESS at it for the object's lifetime.
 * On destruction the variable goes back to its earlier value, then the daemon is sent SIGTERM and
 * reaped. up() tells whether the daemon started and gave an address.
 */
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include <glib.h>

#include "tests/scoped_env.h"
#include "tests/scratch_folder.h"

// A session bus of the test's own, which can start no service; the
// environment names it while it lives.
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        const auto config = folder_ / "session.conf";
        // The policy lets any connection send to, eavesdrop on and own any name, and the bus
        // listens on a unix socket inside the scratch folder.
        write_text(config, "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig><type>session</type><listen>unix:dir=" + folder_.path().string() +
                           "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        const std::string config_argument = "--config-file=" + config.string();
        // --print-address=1 writes the address to standard output, read through the pipe; --nofork
        // keeps the spawned pid the daemon itself, so the destructor signals the right process.
        const char* argv[] = {"dbus-daemon", config_argument.c_str(), "--nofork", "--print-address=1", nullptr};
        int output = -1;
        if (!g_spawn_async_with_pipes(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &pid_,
                                      nullptr, &output, nullptr, nullptr)) {
            // On a failed spawn address_ stays empty, up() answers false and the environment is
            // left alone.
            return;
        }
        // Reads only up to the first newline; the address is one line, and reading on would block
        // while the daemon runs.
        char c = 0;
        while (::read(output, &c, 1) == 1 && c != '\n') address_ += c;
        ::close(output);
        environment_.emplace("DBUS_SESSION_BUS_ADDRESS", address_.c_str());
    }
    ~PrivateSessionBus() {
        // The variable is restored before the daemon stops; pid_ stays 0 when spawning failed, so
        // then no signal is sent.
        environment_.reset();
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool up() const { return !address_.empty(); }

private:
    ScratchFolder folder_;
    GPid pid_ = 0;
    std::string address_;
    std::optional<ScopedEnv> environment_;
};
