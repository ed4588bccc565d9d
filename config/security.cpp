#include "config/security.h"

#include <array>
#include <string_view>

namespace pellavo::config {

std::string content_security_policy() {
    // The command bridge is the ipc: scheme; it has no loopback HTTP origin,
    // so connect-src names nothing that reaches the network.
    static constexpr std::array<std::string_view, 11> directives = {
        "default-src 'self'",
        "img-src 'self' data: blob:",
        "media-src 'self' blob:",
        "style-src 'self' 'unsafe-inline'",
        "font-src 'self' data:",
        "script-src 'self'",
        "connect-src 'self' ipc:",
        "object-src 'none'",
        "base-uri 'self'",
        "form-action 'none'",
        "frame-src 'none'",
    };
    std::string policy;
    for (const auto directive : directives) {
        if (!policy.empty()) policy += "; ";
        policy += directive;
    }
    return policy;
}

}  // namespace pellavo::config
