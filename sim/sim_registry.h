#pragma once
// Simulated instruments by family name, for the kelta-sim command and the demo mode.
#include <memory>
#include <string>
#include <vector>

#include "sim/pty_instrument.h"
#include "sim/quiro_sim.h"

namespace kelta::sim {

struct SimOptions {
    int model = 0;          // model code; 0 gives the family's default
    Waveform waveform;      // readings
    int recordings = 0;     // demonstration recordings loaded into the instrument's memory
};

struct SimFamily {
    const char* name;
    // Builds the family's simulator (not started); nullptr for a family not available yet.
    std::unique_ptr<PtyInstrument> (*make)(const SimOptions& options);
};

// Every family name, available or not, in a fixed order.
const std::vector<SimFamily>& SimFamilies();
// Names of the families that can be simulated, comma separated.
std::string AvailableSimFamilies();

// A started simulator of the family; nullptr and a message in error when the family is
// unknown or not available yet, or when no pseudo-terminal could be opened.
std::unique_ptr<PtyInstrument> MakeSimulator(const std::string& family, const SimOptions& options,
                                             std::string* error = nullptr);

// "sine", "ramp" or "const"; false for any other name.
bool ParseWave(const std::string& name, Wave& wave);

// Loads up to count (at most 10) demonstration recordings into a quiro simulator.
void LoadDemoRecordings(QuiroSim& sim, int count);

}  // namespace kelta::sim
