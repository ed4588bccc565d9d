#pragma once

#include <memory>

#include "platform/services/service.h"
#include "platform/shell/app_handle.h"

namespace pellavo {

// "plugin:dialog|save", "open" and "message": native dialogs, answered when
// the user has chosen.
class DialogService final : public Service {
public:
    explicit DialogService(std::shared_ptr<AppHandle> app) : app_(std::move(app)) {}
    void handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) override;

private:
    std::shared_ptr<AppHandle> app_;
};

}  // namespace pellavo
