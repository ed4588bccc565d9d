#pragma once

#include <memory>

#include "platform/file_worker.h"
#include "platform/services/fs_ops.h"
#include "platform/services/fs_read_ahead.h"
#include "platform/services/service.h"

namespace pellavo {

// "plugin:fs|…": reads the arguments of docs/bridge.md here and runs the
// file work on the confined data folder on `worker`, which answers on the
// main loop; calls are served one after another in the order they came. A
// read of the file that `read_ahead` holds is served from it once, while
// nothing has changed since.
class FsService final : public Service {
public:
    FsService(fs::DataFolder folder, std::shared_ptr<FileWorker> worker, std::shared_ptr<fs::ReadAhead> read_ahead = nullptr);
    void handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) override;

private:
    std::shared_ptr<const fs::DataFolder> folder_;
    std::shared_ptr<FileWorker> worker_;
    std::shared_ptr<fs::ReadAhead> read_ahead_;
};

}  // namespace pellavo
