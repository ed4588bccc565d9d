#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app_context.h"
#include "platform/bridge/router.h"
#include "platform/file_worker.h"
#include "platform/result.h"
#include "platform/services/service.h"
#include "platform/shell/app_handle.h"

namespace pellavo {

using SetupHook = std::function<void(AppHandle&)>;
// A script for the page's first document only, asked for once the set-up
// hook has run; nothing for none.
using FirstDocumentScript = std::function<std::optional<std::string>()>;

// Builds and runs the window shell: one window "main" with its web view, the
// app and ipc schemes, the services and the command handler.
class ShellBuilder {
public:
    ShellBuilder();

    // The handle the services may keep; its window and view exist once run()
    // has created them.
    std::shared_ptr<AppHandle> app() const { return app_; }

    ShellBuilder& setup(SetupHook hook);
    ShellBuilder& first_document_script(FirstDocumentScript script);
    ShellBuilder& service(const std::string& name, std::shared_ptr<Service> service);
    ShellBuilder& command_handler(bridge::CommandHandler handler);
    // The thread that the shell's own file work (the dropped-file read)
    // shares with the services; one of its own when none is given.
    ShellBuilder& file_worker(std::shared_ptr<FileWorker> worker);
    // Started by WebKitWebDriver: allow automation and hand it the main view.
    ShellBuilder& automation(bool enabled);
    ShellBuilder& arguments(std::vector<std::string> arguments);

    // Creates the window, runs the set-up hook and the event loop until the
    // application quits; the exit code, or the reason the shell cannot run.
    Result<int> run(AppContext context);

private:
    std::shared_ptr<AppHandle> app_;
    SetupHook setup_;
    FirstDocumentScript first_document_script_;
    std::vector<std::pair<std::string, std::shared_ptr<Service>>> services_;
    bridge::CommandHandler handler_;
    std::shared_ptr<FileWorker> file_worker_;
    bool automation_ = false;
};

}  // namespace pellavo
