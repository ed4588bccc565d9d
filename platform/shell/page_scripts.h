#pragma once

#include <string>

namespace pellavo::page_scripts {

// Sets window.__PELLAVO_WINDOW_LABEL__ before the page's own scripts run.
std::string window_label(const std::string& label);

// The opener's link-click script: a primary click on a link that would open a
// new window (target "_blank", or Ctrl or Shift held) with an http, https,
// mailto or tel URL goes to "plugin:opener|open_url" instead.
std::string link_click();

// The dialog service's script: routes window.alert to "plugin:dialog|message".
// window.confirm stays the web view's own: its command is not in the tables.
std::string alert_to_message_box();

}  // namespace pellavo::page_scripts
