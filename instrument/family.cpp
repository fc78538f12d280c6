/*
 * Picks a family's operation table by code and runs a family's set-up for a measurement type from
 * its table. A type outside the table and an empty slot both give kResultNotAvailable.
 */
#include "instrument/family.h"

#include "protocol/results.h"

namespace kelta {

const FamilyOps& FamilyOf(int familyCode) {
    if (familyCode == kFamilyVarel) return kVarelFamily;
    if (familyCode == kFamilyQuiro) return kQuiroFamily;
    return kOstraFamily;
}

int SetUpByType(std::span<const SetUpCall> table, int port, const ChannelRecord& m) {
    if (m.measType < 0 || m.measType >= static_cast<int>(table.size())) return kResultNotAvailable;
    const SetUpCall call = table[static_cast<std::size_t>(m.measType)];
    return call ? call(port, m) : kResultNotAvailable;
}

std::string ReadingField(const std::string& text) {
    std::string f = text.substr(0, 8);
    // Pads to exactly eight characters, so "12.3" becomes "12.3" followed by four blanks.
    f.resize(8, ' ');
    return f;
}

}  // namespace kelta
