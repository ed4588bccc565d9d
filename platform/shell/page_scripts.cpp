/*
 * Builds script text for the page: the window label assignment and two fixed scripts. Each fixed
 * script posts a JSON body with fetch to the ipc scheme, with the percent-encoded command name as
 * the path, and ignores any failure of that request.
 */
#include "platform/shell/page_scripts.h"

#include <nlohmann/json.hpp>

#include "platform/page_globals.h"

namespace pellavo::page_scripts {

std::string window_label(const std::string& label) {
    // json dump quotes and escapes the label, so a label with quotes or backslashes still yields
    // one valid string literal.
    return std::string("window.") + page_globals::window_label + " = " + nlohmann::json(label).dump() + ";";
}

std::string link_click() {
    // composedPath finds the link even when the click lands on a child of it; a URL that cannot be
    // parsed leaves the click to the view.
    return R"JS((() => {
  const send = (url) => {
    fetch("ipc://localhost/" + encodeURIComponent("plugin:opener|open_url"), {
      method: "POST",
      body: JSON.stringify({ url }),
    }).catch(() => {});
  };
  window.addEventListener("click", (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const anchor = event.composedPath().find(
      (node) => typeof node.nodeName === "string" && node.nodeName.toUpperCase() === "A");
    if (!anchor || !anchor.href) return;
    if (!(anchor.target === "_blank" || event.ctrlKey || event.shiftKey)) return;
    let url;
    try {
      url = new URL(anchor.href);
    } catch {
      return;
    }
    if (!["http:", "https:", "mailto:", "tel:"].includes(url.protocol)) return;
    event.preventDefault();
    send(url.href);
  });
})();)JS";
}

std::string alert_to_message_box() {
    return R"JS((() => {
  window.alert = (message) => {
    fetch("ipc://localhost/" + encodeURIComponent("plugin:dialog|message"), {
      method: "POST",
      body: JSON.stringify({ message: message === undefined ? "" : String(message), kind: "info", buttons: "Ok" }),
    }).catch(() => {});
  };
})();)JS";
}

}  // namespace pellavo::page_scripts
