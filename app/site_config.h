#pragma once
// Settings that kelta.ini's fixed layout has no room for (instrument identification codes,
// web addresses). They live in kelta.conf in the program directory, one "key = value" per
// line, "#" starting a comment; a missing file or key gives the built-in default.
#include <string>

namespace kelta {

std::string SiteSetting(const std::string& key, const std::string& fallback);
// Integers accept decimal or 0x-prefixed hexadecimal; an unreadable value gives fallback.
long SiteSettingInt(const std::string& key, long fallback);
// Forgets the values read, so that the next look-up reads kelta.conf again (tests).
void ReloadSiteSettings();

}  // namespace kelta
