#pragma once

#include <memory>

#include "platform/services/save_choices.h"
#include "platform/services/service.h"
#include "platform/shell/app_handle.h"

namespace pellavo {

// "plugin:dialog|save", "open" and "message": native dialogs, answered when
// the user has chosen. Every path the save dialog returns goes into
// `save_choices`.
class DialogService final : public Service {
public:
    DialogService(std::shared_ptr<AppHandle> app, std::shared_ptr<SaveChoices> save_choices)
        : app_(std::move(app)), save_choices_(std::move(save_choices)) {}
    void handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) override;

private:
    std::shared_ptr<AppHandle> app_;
    std::shared_ptr<SaveChoices> save_choices_;
};

}  // namespace pellavo
