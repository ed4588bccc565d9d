#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellavo {

// Where a call stands in an export: the whole file at once, or one of the
// pieces a large export travels in, in their order.
enum class ExportPiece { whole, first, middle, last };

// Writes `contents` to `path`; nullopt on success, otherwise the German
// error text that answers the call. The export is all or nothing: it is
// written to a hidden file beside the target, flushed, and only then renamed
// over the target, so the file it replaces stays as it was until the new one
// is whole, and a failure removes the hidden file again. A target that is a
// symbolic link keeps its link and has the file it points to replaced; an
// existing file keeps its permission bits, a new one gets 0666 less the
// umask. Only a regular file (or a new one) is written: a pipe, a device, a
// folder or a file of the kernel's is refused before anything is written.
//
// In pieces, `first` begins the hidden file, `middle` adds to it and `last`
// adds the last bytes and puts the file in place. A new export into a folder
// removes the hidden files that exports cut off earlier left there.
std::optional<std::string> write_export(const std::string& path, std::string_view contents,
                                        ExportPiece piece = ExportPiece::whole);

// The refusal of a path that the save dialog did not return in this run.
std::string not_chosen_text(const std::string& path);

}  // namespace pellavo
