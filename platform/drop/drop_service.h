#pragma once

#include <memory>

#include "platform/drop/dropped_files.h"
#include "platform/file_worker.h"
#include "platform/services/service.h"

namespace pellavo {

// "plugin:drop|read_file" {token}: the bytes of a file of the latest drop
// onto the window, read on `worker`.
class DropService final : public Service {
public:
    DropService(std::shared_ptr<const DroppedFileStore> store, std::shared_ptr<FileWorker> worker)
        : store_(std::move(store)), worker_(std::move(worker)) {}
    void handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) override;

private:
    std::shared_ptr<const DroppedFileStore> store_;
    std::shared_ptr<FileWorker> worker_;
};

}  // namespace pellavo
