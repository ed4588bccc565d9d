/*
 * Offers the updater to the bridge through the "check" and "download_and_install" commands, which
 * share one Updater state. The constructor fills that state with the settings, the send function
 * and the install path, which is the running executable unless the settings name one. It also
 * parses the public key once, keeping either the key or the error text for the handlers to report.
 * The destructor cancels the shared cancellable.
 */
#include "platform/updater/updater_service.h"

#include <exception>
#include <memory>
#include <string>

#include "platform/updater/install.h"
#include "platform/updater/updater_state.h"

namespace pellavo {

using bridge::Answer;
using namespace updater;

namespace {
constexpr const char* kInstallFailed = "Update fehlgeschlagen: ";
}  // namespace

// Holds the Updater through a shared pointer, so callbacks still in flight can keep it alive after
// the service is gone.
struct UpdaterService::State {
    StatePtr updater;
};

UpdaterService::UpdaterService(UpdaterSettings settings, bridge::ChannelSend send)
    : state_(std::make_unique<State>(State{std::make_shared<Updater>()})) {
    Updater& updater = *state_->updater;
    updater.settings = std::move(settings);
    updater.send = std::move(send);
    updater.install_path = updater.settings.install_path.empty() ? running_executable_path() : updater.settings.install_path;
    // The key is parsed only when configured; otherwise start_check answers null before it ever
    // looks at the key.
    if (updater.configured()) {
        auto key = parse_public_key(updater.settings.pubkey);
        if (key) updater.key = key.value();
        else updater.key_error = key.error();
    }
}

UpdaterService::~UpdaterService() {
    // Running requests end with an error answer on their next turn of the loop.
    g_cancellable_cancel(state_->updater->cancellable.get());
}

void UpdaterService::handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) {
    // Used only in the error messages below.
    const std::string name = "plugin:updater|" + std::string(command);
    try {
        if (command == "check") return start_check(state_->updater, reply);
        if (command == "download_and_install") {
            return start_download(state_->updater, call.args, reply);
        }
    } catch (const std::exception& error) {
        // Only before the request left: afterwards the callbacks answer.
        if (reply) reply(Answer::failure(kInstallFailed + std::string(error.what())));
        return;
    }
    // "download" and "install" are known but refused with a message, while any other command gets
    // 404.
    if (command == "download" || command == "install") {
        return reply(Answer::failure("Befehl „" + name + "“ wird nicht angeboten."));
    }
    reply(Answer::failure("Unbekannter Befehl „" + name + "“.", 404));
}

}  // namespace pellavo
