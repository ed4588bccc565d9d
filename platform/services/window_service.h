/*
 * Declares a Service that answers window commands for the running application, reaching the window
 * through the AppHandle it shares.
 */
#pragma once

#include <memory>

#include "platform/services/service.h"
#include "platform/shell/app_handle.h"

namespace pellavo {

// "plugin:window|destroy" and the window's read-only queries.
class WindowService final : public Service {
public:
    explicit WindowService(std::shared_ptr<AppHandle> app) : app_(std::move(app)) {}
    void handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) override;

private:
    std::shared_ptr<AppHandle> app_;
};

}  // namespace pellavo
