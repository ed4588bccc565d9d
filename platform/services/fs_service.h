#pragma once

#include "platform/services/fs_ops.h"
#include "platform/services/service.h"

namespace pellavo {

// "plugin:fs|…": reads the arguments of docs/bridge.md and runs them on the
// confined data folder.
class FsService final : public Service {
public:
    explicit FsService(fs::DataFolder folder) : folder_(std::move(folder)) {}
    void handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) override;

private:
    fs::DataFolder folder_;
};

}  // namespace pellavo
