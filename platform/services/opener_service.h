#pragma once

#include <optional>
#include <string>

#include "platform/services/service.h"

namespace pellavo {

// Why "open_url" does not hand `url` to the system, in German, or nullopt:
// a link longer than the page opens (1,800 characters), one with a control
// character raw or percent-encoded, one that is no valid URI.
std::optional<std::string> open_url_refusal(const std::string& url);

// "plugin:opener|open_url": hands a URL that passed the URL scope to the
// system's default handler.
class OpenerService final : public Service {
public:
    void handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) override;
};

}  // namespace pellavo
