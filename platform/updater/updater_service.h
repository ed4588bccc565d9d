#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/services/service.h"

namespace pellavo {

struct UpdaterSettings {
    std::string endpoint;         // empty: not configured, every check answers null
    std::string pubkey;           // minisign public key (base64 of the key file)
    std::string current_version;  // "1.41.0"
    std::string install_path;     // empty: the running executable
    // The most a package may hold; a larger one is refused as it arrives.
    std::uint64_t package_limit = 512ull * 1024 * 1024;
    // Tests only: lets the endpoint and downloads use plain HTTP on the
    // loopback address. A normal build insists on HTTPS.
    bool allow_loopback_http = false;
};

// "plugin:updater|check" and "download_and_install"; "download" and
// "install" answer that they are not offered. Network work runs on the GLib
// main loop (asynchronous), never blocking it.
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
