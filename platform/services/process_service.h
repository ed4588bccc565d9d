#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/service.h"
#include "platform/shell/app_handle.h"

namespace pellavo {

// Whether this process was started by "restart": the program it replaces may
// still be ending and holding the data folder. The mark is taken away, so
// the programs this one starts do not carry it.
bool take_restart_marker();

// Starts `program` (without it, the first argument) with the rest of
// `arguments`, marked as a restart; nullopt or why it could not be started.
std::optional<std::string> start_restarted(const std::string& program, const std::vector<std::string>& arguments);

// "plugin:process|exit" and "restart". Neither answers: the process ends.
// The restart starts `program`: the path the program was started from, kept
// at start, where an installed update now lies.
class ProcessService final : public Service {
public:
    ProcessService(std::shared_ptr<AppHandle> app, std::string program)
        : app_(std::move(app)), program_(std::move(program)) {}
    void handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) override;

private:
    std::shared_ptr<AppHandle> app_;
    std::string program_;
    // Kept unanswered until the process ends, so the page sees no answer.
    std::vector<bridge::Reply> ending_;
};

}  // namespace pellavo
