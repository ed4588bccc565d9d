#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <libsoup/soup.h>

#include "platform/bridge/call.h"
#include "platform/gobject_ptr.h"
#include "platform/updater/http_get.h"
#include "platform/updater/manifest.h"
#include "platform/updater/minisign.h"
#include "platform/updater/updater_service.h"

namespace pellavo::updater {

// An update the check offered, by the id its answer carried.
struct PendingUpdate {
    std::string version;
    Package package;
};

// Shared by the service and its running requests, which may outlive it.
struct Updater {
    UpdaterSettings settings;
    bridge::ChannelSend send;
    std::string install_path;
    std::optional<PublicKey> key;
    std::string key_error;
    GObjectPtr<GCancellable> cancellable{g_cancellable_new()};
    GObjectPtr<SoupSession> session;
    std::map<std::uint32_t, PendingUpdate> updates;
    std::uint32_t next_rid = 1;
    bool reported_unconfigured = false;
    bool installing = false;

    bool configured() const { return !settings.endpoint.empty() && !settings.pubkey.empty(); }

    // A GET of `url` through the updater's session, ended with the service.
    HttpGet get(std::string url) {
        HttpGet get;
        get.session = ref_object(http());
        get.cancellable = ref_object(cancellable.get());
        get.allow_loopback_http = settings.allow_loopback_http;
        get.url = std::move(url);
        return get;
    }

    void send_event(std::uint32_t channel, bridge::Json message) const {
        if (send) send(channel, std::move(message));
    }

private:
    SoupSession* http() {
        if (!session) {
            session.reset(soup_session_new());
            soup_session_set_timeout(session.get(), 60);
            soup_session_set_user_agent(session.get(), ("Pellavo/" + settings.current_version).c_str());
            // Progress counts the bytes that arrive, so no transparent decoding.
            soup_session_remove_feature_by_type(session.get(), SOUP_TYPE_CONTENT_DECODER);
        }
        return session.get();
    }
};

using StatePtr = std::shared_ptr<Updater>;

// "plugin:updater|check": the answer goes to `reply`, which is taken only
// once the request is under way.
void start_check(const StatePtr& state, bridge::Reply& reply);
// "plugin:updater|download_and_install", likewise.
void start_download(const StatePtr& state, const bridge::Json& args, bridge::Reply& reply);

}  // namespace pellavo::updater
