/*
 * Gives every test hook a body that does nothing: no preset dialog answers, no recorded URLs, no
 * drops, no frame log and no read-back alteration.
 */
#include "platform/test_hooks.h"

namespace pellavo::test_hooks {

std::optional<bridge::Answer> dialog_answer(std::string_view, const bridge::Json&) { return std::nullopt; }

bool record_opened_url(const std::string&) { return false; }

void record_refused_navigation(const char*) {}

void deliver_drops_on_signal(AppHandle&, std::shared_ptr<DroppedFileStore>) {}

std::function<void(int, std::string_view)> read_back_alteration() { return {}; }

void record_frames(GtkWidget*) {}

}  // namespace pellavo::test_hooks
