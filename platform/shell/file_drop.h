#pragma once

#include <memory>
#include <string>
#include <vector>

#include <webkit2/webkit2.h>

#include "platform/drop/dropped_files.h"
#include "platform/shell/app_handle.h"

namespace pellavo {

inline constexpr const char* files_dropped_event = "window://files-dropped";

// WebKitGTK hands the page drag events without File objects, so the shell
// takes the URIs of a drop onto the view itself and tells the page
// window://files-dropped {x, y, files: [{name, size, token}]}, x and y in page
// coordinates. The view's own drag handling goes on as before: the page's
// drop guard and the navigation policy still keep a drop from opening a file.
void capture_file_drops(WebKitWebView* view, AppHandle& app, std::shared_ptr<DroppedFileStore> store);

// Takes the URIs as the latest drop, let go at (x, y) in page coordinates,
// and tells the page its files; tells nothing when none is a local file.
void tell_page_of_drop(AppHandle& app, DroppedFileStore& store, const std::vector<std::string>& uris, int x, int y);

}  // namespace pellavo
