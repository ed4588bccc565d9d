#include "platform/services/fs_service.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <variant>

namespace pellavo {
namespace {

using bridge::Answer;
using bridge::Json;

std::string argument_error(std::string_view name) { return "Argument „" + std::string(name) + "“ fehlt oder ist ungültig."; }

std::optional<std::string> string_arg(const Json& args, const char* name) {
    const auto it = args.find(name);
    if (it == args.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// A flag that may be left out (false); anything but a boolean is an error.
std::optional<bool> flag_arg(const Json& args, const char* name) {
    const auto it = args.find(name);
    if (it == args.end() || it->is_null()) return false;
    if (!it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

// Names on disk need not be UTF-8; the answer is JSON, so invalid bytes
// become U+FFFD.
std::string valid_utf8(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
    const std::size_t size = name.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        std::size_t length = 0;
        std::uint32_t min = 0;
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) length = 2, min = 0x80;
        else if (lead >= 0xE0 && lead <= 0xEF) length = 3, min = 0x800;
        else if (lead >= 0xF0 && lead <= 0xF4) length = 4, min = 0x10000;
        bool valid = length > 0 && i + length <= size;
        std::uint32_t code = valid ? lead & (0x7F >> length) : 0;
        for (std::size_t k = 1; valid && k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) valid = false;
            else code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        valid = valid && code >= min && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (valid) {
            out.append(name, i, length);
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

Answer failure_of(const std::string& text) { return Answer::failure(text, fs::is_outside_data_folder_text(text) ? 403 : 400); }

template <typename T>
Answer answer_unit(const Result<T>& result) {
    return result ? Answer::of_null() : failure_of(result.error());
}

// Commands of the permission table that the page never calls.
bool is_not_offered(std::string_view command) {
    static const std::unordered_set<std::string_view> commands = {
        "create", "open",  "read",     "write",     "seek",  "stat",   "lstat", "fstat", "truncate", "ftruncate",
        "watch",  "unwatch", "read_text_file_lines", "read_text_file_lines_next",
    };
    return commands.contains(command);
}

// A byte offset that may be left out (0); anything but a whole number of
// at least 0 is an error.
std::optional<std::uint64_t> offset_arg(const Json& args, const char* name) {
    const auto it = args.find(name);
    if (it == args.end() || it->is_null()) return 0;
    if (it->is_number_unsigned()) return it->get<std::uint64_t>();
    if (!it->is_number_integer() || it->get<std::int64_t>() < 0) return std::nullopt;
    return static_cast<std::uint64_t>(it->get<std::int64_t>());
}

using FolderPtr = std::shared_ptr<const fs::DataFolder>;

std::span<const std::uint8_t> bytes_of(const bridge::Body& body) {
    return body ? std::span<const std::uint8_t>(*body) : std::span<const std::uint8_t>();
}
using ReadAheadPtr = std::shared_ptr<fs::ReadAhead>;

Answer read_dir_answer(const fs::DataFolder& folder, const std::string& path) {
    auto result = folder.read_dir(path);
    if (!result) return failure_of(result.error());
    Json entries = Json::array();
    for (const fs::DirEntry& entry : result.value()) {
        entries.push_back({{"name", valid_utf8(entry.name)},
                           {"isFile", entry.is_file},
                           {"isDirectory", entry.is_directory},
                           {"isSymlink", entry.is_symlink},
                           {"size", entry.size}});
    }
    return Answer::of_json(std::move(entries));
}

Answer read_answer(const fs::DataFolder& folder, const ReadAheadPtr& read_ahead, const std::string& path) {
    if (read_ahead) {
        if (auto bytes = read_ahead->take(path)) return Answer::of_bytes(std::move(*bytes));
    }
    auto result = folder.read_file(path);
    return result ? Answer::of_bytes(std::move(result.value())) : failure_of(result.error());
}

// A change of the data folder: what was read ahead may no longer be on disk.
template <typename Change>
FileWorker::Work changing(const ReadAheadPtr& read_ahead, Change change) {
    return [read_ahead, change = std::move(change)] {
        if (read_ahead) read_ahead->invalidate();
        return change();
    };
}

// Reads the arguments here, on the main thread, and gives either the answer
// to a call that goes no further (an argument error) or the file work for
// the worker, which holds copies of everything it needs.
std::variant<Answer, FileWorker::Work> prepare(const FolderPtr& folder, const ReadAheadPtr& read_ahead,
                                               std::string_view command, const bridge::Call& call) {
    const Json& args = call.args;
    const std::string full_name = "plugin:fs|" + std::string(command);

    if (command == "copy_file" || command == "rename") {
        const bool copy = command == "copy_file";
        const char* from_name = copy ? "fromPath" : "oldPath";
        const char* to_name = copy ? "toPath" : "newPath";
        auto from = string_arg(args, from_name);
        if (!from) return Answer::failure(argument_error(from_name));
        auto to = string_arg(args, to_name);
        if (!to) return Answer::failure(argument_error(to_name));
        return changing(read_ahead, [folder, copy, from = std::move(*from), to = std::move(*to)] {
            return answer_unit(copy ? folder->copy_file(from, to) : folder->rename(from, to));
        });
    }
    if (is_not_offered(command)) return Answer::failure("Befehl „" + full_name + "“ wird nicht angeboten.");

    static const std::unordered_set<std::string_view> path_commands = {
        "exists", "mkdir", "read_dir", "read_text_file", "read_file", "write_text_file", "write_file", "remove",
    };
    if (!path_commands.contains(command)) return Answer::failure("Unbekannter Befehl „" + full_name + "“.", 404);
    auto found_path = string_arg(args, "path");
    if (!found_path) return Answer::failure(argument_error("path"));
    std::string path = std::move(*found_path);

    if (command == "exists") {
        return [folder, path] {
            auto result = folder->exists(path);
            return result ? Answer::of_json(result.value()) : failure_of(result.error());
        };
    }
    if (command == "read_dir") return [folder, path] { return read_dir_answer(*folder, path); };
    if (command == "read_text_file" || command == "read_file") {
        return [folder, read_ahead, path] { return read_answer(*folder, read_ahead, path); };
    }
    const bool writes = command == "write_file" || command == "write_text_file";
    if (writes) {
        // `verify`: the file is read back after the flush and compared with
        // the body, and the answer is true only when it holds exactly those
        // bytes. `at` says where the body must begin: the length the file
        // has before an appended piece.
        const auto verify = flag_arg(args, "verify");
        if (!verify) return Answer::failure(argument_error("verify"));
        const auto append = command == "write_text_file" ? flag_arg(args, "append") : std::optional<bool>(false);
        if (!append) return Answer::failure(argument_error("append"));
        if (*verify) {
            const auto at = offset_arg(args, "at");
            if (!at || (*at != 0) != *append) return Answer::failure(argument_error("at"));
            return changing(read_ahead, [folder, path, body = call.body, at = *at] {
                const auto result = folder->write_verified(path, bytes_of(body), at);
                return result ? Answer::of_json(true) : failure_of(result.error());
            });
        }
        return changing(read_ahead, [folder, path, body = call.body, append = *append] {
            return answer_unit(folder->write_file(path, bytes_of(body), append));
        });
    }

    // mkdir, remove: `recursive`.
    const auto flag = flag_arg(args, "recursive");
    if (!flag) return Answer::failure(argument_error("recursive"));
    // Making a folder changes no file: the start's "backups" folder leaves
    // the read-ahead in place (a file replaced meanwhile shows in its stamp).
    if (command == "mkdir") return [folder, path, recursive = *flag] { return answer_unit(folder->mkdir(path, recursive)); };
    return changing(read_ahead, [folder, path, recursive = *flag] { return answer_unit(folder->remove(path, recursive)); });
}

}  // namespace

FsService::FsService(fs::DataFolder folder, std::shared_ptr<FileWorker> worker, std::shared_ptr<fs::ReadAhead> read_ahead)
    : folder_(std::make_shared<const fs::DataFolder>(std::move(folder))),
      worker_(std::move(worker)),
      read_ahead_(std::move(read_ahead)) {}

void FsService::handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) {
    std::variant<Answer, FileWorker::Work> prepared;
    try {
        prepared = prepare(folder_, read_ahead_, command, call);
    } catch (const std::exception& error) {  // allocation failures: never past the main loop
        prepared = Answer::failure(error.what());
    }
    if (auto* answer = std::get_if<Answer>(&prepared)) return reply(std::move(*answer));
    worker_->submit(std::move(std::get<FileWorker::Work>(prepared)), std::move(reply));
}

}  // namespace pellavo
