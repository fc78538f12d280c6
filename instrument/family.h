#pragma once
// One table of operations per instrument family: what the instrument layer needs from the
// family, so that the layer reaches every family the same way and never tests a family code
// itself. Each family's table and its rules (set-up per measurement type, reading request,
// recovery, full scale, memory) live in instrument/<family>/<family>_family.cpp.
#include <span>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "instrument/import_sink.h"
#include "protocol/results.h"

namespace kelta {

struct CatalogueLine {
    std::string text;  // the line shown in the memory-import list
    int entry;         // index into Store
};

// One reading as a family's driver decoded it.
struct FamilyReading {
    double value = 0.0;   // in base units (unset for an over-range reading without a number)
    std::string text;     // the 8 characters of the reading as the instrument shows it
    int unit = -1;        // measurement code the instrument reports with it; -1 when it reports none
};

struct FamilyOps {
    // Connects and identifies the instrument of channel ch on port (the number as stored in
    // the channel record; a family may rewrite Mesure[ch].port); returns the driver result.
    int (*connect)(int port, int ch);
    // Sends the channel's set-up; returns the driver result. May update the record (the ostra
    // family keeps its instrument type in family).
    int (*setUp)(ChannelRecord& m);
    // Sends the reading request ahead of the reading (every request of a tick goes out before
    // the first reading is taken); nullptr when the reading asks by itself.
    int (*request)(const ChannelRecord& m);
    // One reading attempt (attempt 0, 1, 2): the driver result (< 0 no reading).
    int (*read)(const ChannelRecord& m, int attempt, FamilyReading& r);
    // After a failed attempt: what lets the next one start clean; nullptr when nothing.
    void (*recover)(const ChannelRecord& m);
    // The value stored for an over-range reading (result 303 or 305).
    double (*fullScale)(const ChannelRecord& m, int result);
    // Closes the link.
    int (*close)(int port);
    // The memory catalogue into Store, one list line per recording (0, or -1); nullptr when
    // the family keeps no recordings.
    int (*catalogue)(int port, std::vector<CatalogueLine>& lines);
    // Transfers recording index of Store (count samples) into the sink; the driver result.
    int (*transfer)(int port, int index, int count, const ImportSink& sink);
};

// Set-up of one measurement type (index = measType) on the family's port.
using SetUpCall = int (*)(int port, const ChannelRecord& m);
// Runs the set-up of m.measType from a family's table; kResultNotAvailable when the family
// has none for that type.
int SetUpByType(std::span<const SetUpCall> table, int port, const ChannelRecord& m);

// The first eight characters of a reading text, filled with blanks when shorter.
std::string ReadingField(const std::string& text);

// The table of a family code (kFamilyVarel, kFamilyQuiro, any other: ostra).
const FamilyOps& FamilyOf(int familyCode);

extern const FamilyOps kVarelFamily;
extern const FamilyOps kQuiroFamily;
extern const FamilyOps kOstraFamily;

}  // namespace kelta
