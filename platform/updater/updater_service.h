#pragma once

#include <memory>
#include <string>

#include "platform/services/service.h"

namespace pellavo {

struct UpdaterSettings {
    std::string endpoint;         // empty: not configured, every check answers null
    std::string pubkey;           // minisign public key (base64 of the key file)
    std::string current_version;  // "1.41.0"
};

// "plugin:updater|check", "download", "install", "download_and_install".
// Network work runs on the GLib main loop (asynchronous), never blocking it.
class UpdaterService final : public Service {
public:
    UpdaterService(UpdaterSettings settings, bridge::ChannelSend send);
    ~UpdaterService() override;
    void handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace pellavo
