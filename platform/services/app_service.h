#pragma once

#include <memory>

#include "platform/services/service.h"
#include "platform/shell/app_handle.h"

namespace pellavo {

// "plugin:app|…": the program's name, identifier and version.
class AppService final : public Service {
public:
    explicit AppService(std::shared_ptr<AppHandle> app) : app_(std::move(app)) {}
    void handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) override;

private:
    std::shared_ptr<AppHandle> app_;
};

}  // namespace pellavo
