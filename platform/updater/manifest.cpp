/*
 * Checks a release manifest's JSON and turns it into a Manifest, reporting each problem as a
 * German message that names the field. The nesting depth is checked before parsing, and the
 * version text must pass parse_version. notes and pub_date may be absent or null, and under
 * platforms only the entry asked for is read, while the whole document is kept in raw.
 */
#include "platform/updater/manifest.h"

#include "platform/json_limit.h"

namespace pellavo::updater {
namespace {

using Json = nlohmann::json;

Result<Manifest> invalid(const std::string& why) {
    return Result<Manifest>::failure("Die Update-Beschreibung ist ungültig: " + why);
}

// An optional text field: absent or null is none, another type an error.
bool read_optional_text(const Json& object, const char* key, std::optional<std::string>& out) {
    const auto it = object.find(key);
    // "notes": null leaves the field nullopt just as when it is absent, while a number there makes
    // the caller fail.
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::string current_platform() {
#if defined(__x86_64__)
    return "linux-x86_64";
#elif defined(__aarch64__)
    return "linux-aarch64";
#elif defined(__i386__)
    return "linux-i686";
#elif defined(__arm__)
    return "linux-armv7";
#else
    return "linux-unknown";
#endif
}

Result<Manifest> parse_manifest(std::string_view text, std::string_view platform) {
    // The depth is checked on the raw text before the parser is given it.
    if (nests_deeper_than(text)) return invalid("zu tief verschachtelt");
    // A parse error gives a discarded value instead of an exception.
    Json raw = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (raw.is_discarded()) return invalid("kein JSON");
    if (!raw.is_object()) return invalid("kein Objekt");

    Manifest manifest;
    const auto version = raw.find("version");
    if (version == raw.end() || !version->is_string()) return invalid("„version“ fehlt");
    manifest.version_text = version->get<std::string>();
    const auto parsed = parse_version(manifest.version_text);
    if (!parsed) return invalid("„" + manifest.version_text + "“ ist keine Versionsnummer");
    manifest.version = *parsed;
    if (!read_optional_text(raw, "notes", manifest.notes)) return invalid("„notes“ ist kein Text");
    if (!read_optional_text(raw, "pub_date", manifest.pub_date)) return invalid("„pub_date“ ist kein Text");

    const auto platforms = raw.find("platforms");
    if (platforms == raw.end() || !platforms->is_object()) return invalid("„platforms“ fehlt");
    const auto entry = platforms->find(std::string(platform));
    // A manifest without our platform is still valid and leaves package as nullopt; one that lists
    // it must give a non-empty url and signature.
    if (entry != platforms->end()) {
        const std::string where = "„platforms." + std::string(platform) + "“";
        if (!entry->is_object()) return invalid(where + " ist kein Objekt");
        const auto url = entry->find("url");
        const auto signature = entry->find("signature");
        if (url == entry->end() || !url->is_string() || url->get_ref<const std::string&>().empty()) {
            return invalid(where + " hat keine „url“");
        }
        if (signature == entry->end() || !signature->is_string() || signature->get_ref<const std::string&>().empty()) {
            return invalid(where + " hat keine „signature“");
        }
        manifest.package = Package{url->get<std::string>(), signature->get<std::string>()};
    }
    // raw is moved in only after every check has passed, and it keeps the whole document, other
    // platforms included.
    manifest.raw = std::move(raw);
    return manifest;
}

}  // namespace pellavo::updater
