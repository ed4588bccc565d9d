#pragma once

#include <memory>

#include <webkit2/webkit2.h>

#include "platform/bridge/router.h"

namespace pellavo {

class AppHandle;

// app://localhost/…: the web UI's files from the embedded asset table.
void register_app_scheme(WebKitWebContext* context, AppHandle& app);

// ipc://localhost/<command>: the command bridge. Calls from the app origin
// are decoded once and routed; answers may come later.
void register_ipc_scheme(WebKitWebContext* context, AppHandle& app, std::shared_ptr<bridge::Router> router);

}  // namespace pellavo
