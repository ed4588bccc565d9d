#pragma once

#include <memory>

#include "platform/services/service.h"
#include "platform/shell/app_handle.h"

namespace pellavo {

// "plugin:event|listen" and "unlisten": the page's subscriptions to host
// events. While the page listens for window://close-requested, a close
// request is handed to it instead of closing the window.
class EventService final : public Service {
public:
    explicit EventService(std::shared_ptr<AppHandle> app) : app_(std::move(app)) {}
    void handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) override;

private:
    std::shared_ptr<AppHandle> app_;
};

}  // namespace pellavo
