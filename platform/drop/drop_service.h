#pragma once

#include <memory>

#include "platform/drop/dropped_files.h"
#include "platform/services/service.h"

namespace pellavo {

// "plugin:drop|read_file" {token}: the bytes of a file of the latest drop
// onto the window.
class DropService final : public Service {
public:
    explicit DropService(std::shared_ptr<const DroppedFileStore> store) : store_(std::move(store)) {}
    void handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) override;

private:
    std::shared_ptr<const DroppedFileStore> store_;
};

}  // namespace pellavo
