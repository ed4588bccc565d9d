#pragma once

#include <memory>
#include <vector>

#include "platform/services/service.h"
#include "platform/shell/app_handle.h"

namespace pellavo {

// Whether this process was started by "restart": the program it replaces may
// still be ending and holding the data folder. The mark is taken away, so
// the programs this one starts do not carry it.
bool take_restart_marker();

// "plugin:process|exit" and "restart". Neither answers: the process ends.
class ProcessService final : public Service {
public:
    explicit ProcessService(std::shared_ptr<AppHandle> app) : app_(std::move(app)) {}
    void handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) override;

private:
    std::shared_ptr<AppHandle> app_;
    // Kept unanswered until the process ends, so the page sees no answer.
    std::vector<bridge::Reply> ending_;
};

}  // namespace pellavo
