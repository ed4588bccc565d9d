#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include <libsoup/soup.h>

#include "platform/gobject_ptr.h"

namespace pellavo::updater {

// HTTPS only; plain HTTP to the loopback address when a test allows it.
// Nullopt, or the German refusal.
std::optional<std::string> refuse_insecure(const std::string& url, bool allow_loopback_http);

// "12 MiB", "640 KiB".
std::string size_text(std::uint64_t bytes);

// A GET whose redirects are followed here, each target checked before any
// request goes there, and whose body is read in pieces on the main loop.
// `on_headers` sees the final response before its body (a refusal ends the
// transfer), `on_piece` each piece (likewise), `on_end` is called once,
// with the error or nullopt once the body has been read. An exception in a
// step ends the transfer with an error instead of crossing the main loop.
struct HttpGet {
    GObjectPtr<SoupSession> session;
    GObjectPtr<GCancellable> cancellable;
    bool allow_loopback_http = false;
    std::string url;
    const char* accept = nullptr;
    std::function<std::optional<std::string>(SoupMessage*)> on_headers;
    std::function<std::optional<std::string>(std::span<const std::uint8_t>)> on_piece;
    std::function<void(SoupMessage*, std::optional<std::string>)> on_end;
};

// Sends the request; no request ever leaves for an address that does not
// pass refuse_insecure.
void start_http_get(HttpGet get);

}  // namespace pellavo::updater
