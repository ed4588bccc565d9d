#pragma once

#include "platform/services/service.h"

namespace pellavo {

// "plugin:opener|open_url": hands a URL that passed the URL scope to the
// system's default handler.
class OpenerService final : public Service {
public:
    void handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) override;
};

}  // namespace pellavo
