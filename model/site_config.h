#pragma once
// Settings that kelta.ini's fixed layout has no room for (instrument identification codes,
// web addresses). They live in kelta.conf in the program directory, read with the key-file
// rules (platform/keyfile.h); a missing file, key or unusable value gives the built-in default.
#include <string>

namespace kelta {

std::string SiteSetting(const std::string& key, const std::string& fallback);
// A whole number (decimal, or hexadecimal with 0x) within [min, max]; fallback otherwise.
long long SiteSettingInt(const std::string& key, long long fallback, long long min, long long max);
// Forgets the values read, so that the next look-up reads kelta.conf again (tests).
void ReloadSiteSettings();

}  // namespace kelta
