// The update check: the endpoint's manifest fetched, read and compared with
// the running version.

#include <cstdio>
#include <memory>
#include <span>
#include <utility>

#include "platform/updater/semver.h"
#include "platform/updater/updater_state.h"

namespace pellavo::updater {

using bridge::Answer;
using bridge::Json;

namespace {

// Runs `body`; an exception becomes a failed answer instead of crossing the
// main loop.
template <typename Body>
Answer guarded(const char* prefix, Body&& body) {
    // Only std::exception is caught; anything else still propagates.
    try {
        return body();
    } catch (const std::exception& error) {
        return Answer::failure(std::string(prefix) + error.what());
    }
}

constexpr const char* kCheckFailed = "Update-Prüfung fehlgeschlagen: ";
// 1 MiB in total, enforced across all pieces by on_piece.
constexpr std::size_t kManifestLimit = 1024 * 1024;

Answer finish_check(Updater& state, SoupMessage* message, const std::string& text) {
    const auto fail = [](const std::string& why) { return Answer::failure(kCheckFailed + why); };
    const guint status = soup_message_get_status(message);
    // 204 No Content means that no update is offered, so it is answered with null and not as an
    // error.
    if (status == SOUP_STATUS_NO_CONTENT) return Answer::of_null();
    if (status < 200 || status > 299) return fail("HTTP " + std::to_string(status));

    auto manifest = parse_manifest(text, current_platform());
    if (!manifest) return fail(manifest.error());
    const auto current = parse_version(state.settings.current_version);
    if (!current) return fail("die eigene Version „" + state.settings.current_version + "“ ist ungültig");
    // An equal or older manifest answers null before the package is looked at, so a missing
    // package for this platform fails only when there is something newer.
    if (compare_versions(manifest.value().version, *current) <= 0) return Answer::of_null();
    if (!manifest.value().package) return fail("kein Paket für " + current_platform());
    const Package& package = *manifest.value().package;
    // The package URL goes through refuse_insecure with the allow_loopback_http setting, and any
    // refusal text becomes the failure.
    if (auto refusal = refuse_insecure(package.url, state.settings.allow_loopback_http)) return fail(*refusal);

    // The id is taken with a post-increment. start_download later finds the stored PendingUpdate
    // by the "rid" argument, and nothing here removes entries.
    const std::uint32_t rid = state.next_rid++;
    state.updates[rid] = PendingUpdate{manifest.value().version_text, package};
    Json answer = {
        {"rid", rid},
        {"currentVersion", state.settings.current_version},
        {"version", manifest.value().version_text},
        {"rawJson", std::move(manifest.value().raw)},
    };
    if (manifest.value().pub_date) answer["date"] = *manifest.value().pub_date;
    if (manifest.value().notes) answer["body"] = *manifest.value().notes;
    return Answer::of_json(std::move(answer));
}

}  // namespace

void start_check(const StatePtr& state, bridge::Reply& reply) {
    if (!state->configured()) {
        // The notice is printed only once per Updater, while every unconfigured check still
        // answers null.
        if (!state->reported_unconfigured) {
            state->reported_unconfigured = true;
            std::fprintf(stderr, "[updater] Kein Update-Endpunkt oder Schlüssel eingerichtet; es wird nicht nach Updates gesucht.\n");
        }
        reply(Answer::of_null());
        return;
    }
    // The key error comes from the constructor and is reported on every check.
    if (!state->key) return reply(Answer::failure(kCheckFailed + state->key_error));

    // Shared so that on_piece and on_end keep filling and reading the same buffer after
    // start_check has returned.
    auto text = std::make_shared<std::string>();
    HttpGet get = state->get(state->settings.endpoint);
    get.accept = "application/json";
    get.on_headers = [](SoupMessage*) { return std::optional<std::string>(); };
    get.on_piece = [text](std::span<const std::uint8_t> piece) -> std::optional<std::string> {
        if (text->size() + piece.size() > kManifestLimit) {
            return "Die Update-Beschreibung ist größer als " + size_text(kManifestLimit) + ".";
        }
        text->append(reinterpret_cast<const char*>(piece.data()), piece.size());
        return std::nullopt;
    };
    // The reply is moved out and the caller's reply left null, which the service's catch uses to
    // tell whether the request has left. on_end answers exactly once: with a transport or size
    // error, or with finish_check's result.
    get.on_end = [state, text, reply = std::exchange(reply, nullptr)](SoupMessage* message, std::optional<std::string> error) {
        if (error) return reply(Answer::failure(kCheckFailed + *error));
        reply(guarded(kCheckFailed, [&] { return finish_check(*state, message, *text); }));
    };
    start_http_get(std::move(get));
}

}  // namespace pellavo::updater
