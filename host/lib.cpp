#include "host/lib.h"

#include <pthread.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "config/app_context.h"
#include "config/assets.h"
#include "config/build_settings.h"
#include "config/identity.h"
#include "host/export.h"
#include "host/migrate.h"
#include "platform/bridge/ipc_request.h"
#include "platform/data_folder_lock.h"
#include "platform/os_error.h"
#include "platform/paths.h"
#include "platform/services/dialog_service.h"
#include "platform/services/fs_service.h"
#include "platform/services/opener_service.h"
#include "platform/services/process_service.h"
#include "platform/shell/shell.h"
#include "platform/shell/start_refusal.h"
#include "platform/test_hooks.h"
#include "platform/single_instance.h"
#include "platform/updater/install.h"
#include "platform/updater/updater_service.h"

namespace pellavo {

namespace {

constexpr int startup_failure = 101;
constexpr std::size_t context_stack_size = 8 * 1024 * 1024;

[[noreturn]] void fail_start(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    std::_Exit(startup_failure);
}

struct ContextJob {
    std::function<Result<AppContext>()> build;
    std::optional<Result<AppContext>> result;
};

void* build_context(void* data) {
    auto* job = static_cast<ContextJob*>(data);
    pthread_setname_np(pthread_self(), "app-context");
    try {
        job->result = job->build();
    } catch (const std::exception& error) {
        job->result = Result<AppContext>::failure(error.what());
    } catch (...) {
        job->result = Result<AppContext>::failure("unknown exception");
    }
    return nullptr;
}

// Stands in for the fs service when no home folder can be found.
class NoDataFolderService final : public Service {
public:
    void handle(std::string_view, const bridge::Call&, bridge::Reply reply) override {
        reply(bridge::Answer::failure("Der Datenordner konnte nicht bestimmt werden.", 400));
    }
};

constexpr const char* kDatabaseFile = "data.json";
// How long a start made by the restart after an update waits for the ending
// program to let go of the data folder.
constexpr std::chrono::seconds restart_lock_wait{30};
// How long the start waits for the database's page script before the page
// takes the bridge's way instead.
constexpr std::chrono::milliseconds preload_wait{400};
constexpr const char* kAlreadyRunning = "Pellavo läuft bereits. Du kannst es nur einmal öffnen.";
constexpr const char* kUnguarded =
    ". Ohne die Sperre könnte ein zweites Pellavo-Fenster dieselben Daten ändern, und Änderungen gingen verloren: "
    "Pellavo startet deshalb nicht.";

// The database file, read ahead from process start (see fs::ReadAhead).
std::shared_ptr<fs::ReadAhead> start_read_ahead(const Identity& identity) {
    const auto folder = app_data_dir(identity.identifier);
    if (!folder) return nullptr;
    return std::make_shared<fs::ReadAhead>(fs::DataFolder(folder->string()), kDatabaseFile);
}

std::shared_ptr<Service> make_fs_service(const Identity& identity, std::shared_ptr<FileWorker> worker,
                                         std::shared_ptr<fs::ReadAhead> read_ahead) {
    const auto folder = app_data_dir(identity.identifier);
    if (!folder) return std::make_shared<NoDataFolderService>();
    return std::make_shared<FsService>(fs::DataFolder(folder->string(), test_hooks::read_back_alteration()), std::move(worker),
                                       std::move(read_ahead));
}

// A start while another program runs on the same data folder: that one's
// window comes to the front, or the user is told. Nothing is read or
// written; the exit code.
int start_beside_running(const Identity& identity, const std::filesystem::path& folder) {
    if (present_running_instance(instance_id(identity.identifier, folder))) return 0;
    show_start_refusal(identity.product_name, kAlreadyRunning);
    return 1;
}

}  // namespace

void ignore_file_size_signal() { std::signal(SIGXFSZ, SIG_IGN); }

Result<AppContext> build_context_on_thread(std::function<Result<AppContext>()> build) {
    ContextJob job{std::move(build), std::nullopt};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, context_stack_size);
    pthread_t thread;
    const int error = pthread_create(&thread, &attributes, build_context, &job);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        return Result<AppContext>::failure("unable to create thread with 8MiB stack: " + os_error_text(error));
    }
    pthread_join(thread, nullptr);
    if (!job.result || !job.result->ok()) {
        const std::string reason = job.result ? job.result->error() : "no result";
        return Result<AppContext>::failure("the generated application context panicked during creation: " + reason);
    }
    return std::move(*job.result);
}

void setup_hook(AppHandle& app, fs::ReadAhead* read_ahead) {
    const auto folder = app_data_dir(app.context()->identity.identifier);
    if (!folder) return;
    if (migrate_legacy_data_dir(*folder) && read_ahead) read_ahead->invalidate();
}

namespace {

// Reads write_export's arguments (parsing them first when they came as
// text) and writes the export: on the file worker. A call that carries
// bytes has them as its `contents`, the text's UTF-8 bytes.
bridge::Answer run_export(bridge::Json args, const bridge::Body& unparsed_args, const bridge::Body& bytes, const SaveChoices& chosen) {
    if (unparsed_args) {
        const std::string_view text(reinterpret_cast<const char*>(unparsed_args->data()), unparsed_args->size());
        auto parsed = bridge::parse_arguments(text);
        if (auto* refusal = std::get_if<bridge::Answer>(&parsed)) return std::move(*refusal);
        args = std::move(std::get<bridge::Json>(parsed));
    }
    const auto argument = [&args](const char* name) -> std::string* {
        const auto found = args.find(name);
        return found != args.end() && found->is_string() ? &found->get_ref<std::string&>() : nullptr;
    };
    const std::string* path = argument("path");
    if (!path) return bridge::Answer::failure(bridge::argument_error_text("path"));
    const std::string* text = bytes ? nullptr : argument("contents");
    if (!bytes && !text) return bridge::Answer::failure(bridge::argument_error_text("contents"));
    // A large export comes in pieces: every piece after the first has
    // `append`, every piece before the last has `more`.
    const auto flag = [&args](const char* name) -> std::optional<bool> {
        const auto found = args.find(name);
        if (found == args.end() || found->is_null()) return false;
        if (!found->is_boolean()) return std::nullopt;
        return found->get<bool>();
    };
    const auto append = flag("append");
    if (!append) return bridge::Answer::failure(bridge::argument_error_text("append"));
    const auto more = flag("more");
    if (!more) return bridge::Answer::failure(bridge::argument_error_text("more"));
    if (!chosen.contains(*path)) return bridge::Answer::failure(not_chosen_text(*path), 403);
    const std::string_view contents = bytes ? std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()) : std::string_view(*text);
    const ExportPiece piece = *append ? (*more ? ExportPiece::middle : ExportPiece::last)
                                      : (*more ? ExportPiece::first : ExportPiece::whole);
    auto error = write_export(*path, contents, piece);
    return error ? bridge::Answer::failure(std::move(*error)) : bridge::Answer::of_null();
}

}  // namespace

bool dispatch_command(const bridge::Call& call, bridge::Reply reply, const SaveChoices& chosen, FileWorker& worker) {
    if (call.name != "write_export") return false;
    // The arguments, a full backup's many megabytes among them, are read on
    // the worker; it gets the choices as they are now.
    worker.submit([args = call.args, unparsed_args = call.unparsed_args, bytes = call.body, chosen] {
        return run_export(args, unparsed_args, bytes, chosen);
    }, std::move(reply));
    return true;
}

int run(int argc, char** argv) {
    ignore_file_size_signal();
    std::vector<std::string> arguments(argv, argv + argc);
    bool automation = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) automation = automation || arguments[i] == "--automation";

    // Before anything can replace it: an installed update is renamed over
    // this file, and the restart starts it from here.
    const std::string program = updater::running_executable_path();
    const Identity identity = config::identity();
    ShellBuilder builder;
    const auto app = builder.app();
    // One program per data folder, settled before anything reads or writes
    // it: the migration, the read-ahead, the page.
    std::optional<DataFolderLock> lock;
    std::optional<InstanceName> instance;
    if (const auto folder = app_data_dir(identity.identifier)) {
        const bool restarted = take_restart_marker();
        const auto wait = restarted ? restart_lock_wait : std::chrono::seconds(0);
        lock.emplace(DataFolderLock::take(*folder, data_folder_lock_file, wait));
        switch (lock->state()) {
            case DataFolderLock::State::HeldElsewhere:
                return start_beside_running(identity, *folder);
            case DataFolderLock::State::Unavailable:
                show_start_refusal(identity.product_name, lock->error() + kUnguarded);
                return 1;
            case DataFolderLock::State::Held:
                // No copy runs now: what is left of one was cut off.
                fs::remove_interrupted_copies(fs::DataFolder(folder->string()));
                updater::remove_interrupted_downloads(program);
                instance.emplace(instance_id(identity.identifier, *folder), [app] { app->present(); });
                break;
        }
    }
    // Before the window, so that the database is read while the window and
    // the web process come up.
    const auto read_ahead = start_read_ahead(identity);
    const auto file_worker = std::make_shared<FileWorker>();
    builder.arguments(arguments).automation(automation);
    builder.setup([read_ahead](AppHandle& app) { setup_hook(app, read_ahead.get()); });
    builder.first_document_script([read_ahead]() -> std::optional<std::string> {
        // Worth a short wait: the page would wait for the same bytes.
        return read_ahead ? read_ahead->take_preload_script(preload_wait) : std::nullopt;
    });
    const auto save_choices = std::make_shared<SaveChoices>();
    builder.service("fs", make_fs_service(identity, file_worker, read_ahead));
    builder.service("dialog", std::make_shared<DialogService>(app, save_choices));
    builder.service("updater",
                    std::make_shared<UpdaterService>(
                        UpdaterSettings{.endpoint = config::build_settings::update_endpoint,
                                        .pubkey = config::build_settings::updater_pubkey,
                                        .current_version = identity.version,
                                        .install_path = program,
                                        .allow_loopback_http = false},
                        [app](std::uint32_t channel, bridge::Json message) { app->send_channel(channel, message); }));
    builder.service("process", std::make_shared<ProcessService>(app, program));
    builder.service("opener", std::make_shared<OpenerService>());
    builder.command_handler([save_choices, file_worker](const bridge::Call& call, bridge::Reply reply) {
        return dispatch_command(call, std::move(reply), *save_choices, *file_worker);
    });
    builder.file_worker(file_worker);

    auto context = build_context_on_thread([] { return config::build_app_context(config::embedded_assets()); });
    if (!context) fail_start(context.error());

    auto outcome = builder.run(std::move(context.value()));
    if (!outcome) fail_start("error while running the application: " + outcome.error());
    return outcome.value();
}

}  // namespace pellavo
