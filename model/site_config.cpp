/*
 * Loads key-value settings from kelta.conf in the project directory on the first look-up and keeps
 * them in one process-wide map. SiteSetting and SiteSettingInt answer from that map, and
 * ReloadSiteSettings drops it so the next look-up reads the file again.
 */
#include "model/site_config.h"

#include <map>
#include <optional>

#include "platform/keyfile.h"
#include "platform/system.h"

namespace kelta {
namespace {

std::optional<std::map<std::string, std::string>> g_values;

const std::map<std::string, std::string>& Values() {
    if (!g_values) {
        // Created before reading, so a missing or unreadable file leaves an empty map and is not
        // read again on every look-up.
        g_values.emplace();
        std::string text;
        if (ReadWholeFile(JoinPath(GetProjectDir(), "kelta.conf"), text))
            for (KeyEntry& e : ParseKeyFile(text)) (*g_values)[e.key] = std::move(e.value);
    }
    return *g_values;
}

}  // namespace

std::string SiteSetting(const std::string& key, const std::string& fallback) {
    const auto& v = Values();
    const auto it = v.find(key);
    return it == v.end() ? fallback : it->second;
}

long long SiteSettingInt(const std::string& key, long long fallback, long long min, long long max) {
    const auto& v = Values();
    const auto it = v.find(key);
    if (it == v.end()) return fallback;
    return KeyInteger(it->second, min, max).value_or(fallback);
}

void ReloadSiteSettings() { g_values.reset(); }

}  // namespace kelta
