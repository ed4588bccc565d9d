#include "host/export.h"

#include <map>
#include <memory>
#include <mutex>

#include "host/export_file.h"
#include "host/export_target.h"

namespace pellavo {
namespace {

// The exports that travel in pieces, by the path their calls name, from
// their first piece to their last. Calls come one after another from the
// file worker; the lock keeps direct callers apart too.
class PiecesInProgress {
public:
    void put(const std::string& path, std::unique_ptr<ExportFile> file) {
        const std::lock_guard lock(mutex_);
        files_[path] = std::move(file);
    }
    std::unique_ptr<ExportFile> take(const std::string& path) {
        const std::lock_guard lock(mutex_);
        const auto found = files_.find(path);
        if (found == files_.end()) return nullptr;
        auto file = std::move(found->second);
        files_.erase(found);
        return file;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<ExportFile>> files_;
};

PiecesInProgress& pieces_in_progress() {
    static PiecesInProgress pieces;
    return pieces;
}

std::optional<std::string> begin_export(const std::string& path, std::string_view contents, ExportPiece piece) {
    // A new start for the same path drops what an earlier one left unfinished.
    pieces_in_progress().take(path);
    auto target = resolve_export_target(path);
    if (auto* refusal = std::get_if<std::string>(&target)) return std::move(*refusal);
    auto begun = ExportFile::begin(path, std::get<ExportTarget>(target));
    if (auto* refusal = std::get_if<std::string>(&begun)) return std::move(*refusal);
    auto file = std::move(std::get<std::unique_ptr<ExportFile>>(begun));
    if (auto error = file->add(contents)) return error;
    if (piece == ExportPiece::first) {
        pieces_in_progress().put(path, std::move(file));
        return std::nullopt;
    }
    return file->finish();
}

std::optional<std::string> continue_export(const std::string& path, std::string_view contents, ExportPiece piece) {
    auto file = pieces_in_progress().take(path);
    if (!file) return "Schreiben fehlgeschlagen: Der Anfang der Datei „" + path + "“ fehlt.";
    if (auto error = file->add(contents)) return error;
    if (piece == ExportPiece::middle) {
        pieces_in_progress().put(path, std::move(file));
        return std::nullopt;
    }
    return file->finish();
}

}  // namespace

std::string not_chosen_text(const std::string& path) {
    return "Zugriff verweigert: „" + path + "“ wurde nicht im Speichern-Dialog gewählt.";
}

std::optional<std::string> write_export(const std::string& path, std::string_view contents, ExportPiece piece) {
    if (piece == ExportPiece::whole || piece == ExportPiece::first) return begin_export(path, contents, piece);
    return continue_export(path, contents, piece);
}

}  // namespace pellavo
