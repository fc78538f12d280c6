/*
 * Reads kelta.conf in the program directory once, on the first look-up, into a cached key-to-value
 * map that SiteSetting and SiteSettingInt search. ReloadSiteSettings drops the cache so the next
 * look-up reads the file again. Each line is cut at its first '#' and split at its first '=', with
 * both sides trimmed. Lines without '=' or with an empty key are skipped, and a later duplicate
 * key replaces an earlier one.
 */
#include "app/site_config.h"

#include <cstdlib>
#include <map>
#include <optional>

#include "platform/system.h"

namespace kelta {
namespace {

// Empty until the first look-up; an unreadable file leaves an empty map, which is not retried
// until ReloadSiteSettings.
std::optional<std::map<std::string, std::string>> g_values;

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

const std::map<std::string, std::string>& Values() {
    if (!g_values) {
        g_values.emplace();
        std::string text;
        if (ReadWholeFile(JoinPath(GetProjectDir(), "kelta.conf"), text)) {
            std::size_t p = 0;
            while (p < text.size()) {
                std::size_t nl = text.find('\n', p);
                if (nl == std::string::npos) nl = text.size();
                std::string line = text.substr(p, nl - p);
                p = nl + 1;
                if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
                const auto eq = line.find('=');
                if (eq == std::string::npos) continue;
                const std::string key = Trim(line.substr(0, eq));
                if (!key.empty()) (*g_values)[key] = Trim(line.substr(eq + 1));
            }
        }
    }
    return *g_values;
}

}  // namespace

std::string SiteSetting(const std::string& key, const std::string& fallback) {
    const auto& v = Values();
    const auto it = v.find(key);
    return it == v.end() ? fallback : it->second;
}

long SiteSettingInt(const std::string& key, long fallback) {
    const std::string s = SiteSetting(key, "");
    if (s.empty()) return fallback;
    char* end = nullptr;
    // Base 0 also reads a leading 0 as octal; any text after the number gives fallback.
    const long v = std::strtol(s.c_str(), &end, 0);
    return end && *end == '\0' ? v : fallback;
}

void ReloadSiteSettings() { g_values.reset(); }

}  // namespace kelta
