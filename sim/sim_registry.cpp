/*
 * Maps family names to factories that build pseudo-terminal instrument simulators from shared
 * options, and fills a quiro simulator with demonstration recordings. SimFamilies holds the fixed
 * table; MakeSimulator finds a name in it, builds the simulator through its factory and starts it,
 * and reports failure through an optional error string. AvailableSimFamilies lists the names that
 * have a factory, for those messages. ParseWave turns a waveform name into its Wave value.
 */
#include "sim/sim_registry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sim/ostra_sim.h"
#include "sim/varel_sim.h"

namespace kelta::sim {
namespace {

std::unique_ptr<PtyInstrument> MakeQuiro(const SimOptions& options) {
    // A model of 0 means none was asked for, so the quiro default model code is used instead.
    auto sim = std::make_unique<QuiroSim>(options.model != 0 ? options.model : quiro::kDefaultFirstModelCode);
    sim->SetWaveform(options.waveform);
    // The simulator is returned unstarted with its recordings already loaded; MakeSimulator starts
    // it.
    LoadDemoRecordings(*sim, options.recordings);
    return sim;
}

std::unique_ptr<PtyInstrument> MakeOstra(const SimOptions& options) {
    OstraSimOptions o;
    o.type = options.model;  // instrument type; 0, the default, is type 0
    o.waveform = options.waveform;
    return MakeOstraSim(o);
}

std::unique_ptr<PtyInstrument> MakeVarel(const SimOptions& options) {
    VarelSimOptions v;
    v.waveform = options.waveform;
    v.recordings = options.recordings;
    return MakeVarelSim(v);
}

struct WaveName {
    const char* name;
    Wave wave;
};
constexpr WaveName kWaves[] = {{"sine", Wave::Sine}, {"ramp", Wave::Ramp}, {"const", Wave::Constant}};

}  // namespace

const std::vector<SimFamily>& SimFamilies() {
    // Built once, on the first call, so the returned reference stays valid and the order never
    // changes; a null make pointer marks a family that is listed but not available, which both
    // callers check.
    static const std::vector<SimFamily> families = {
        {"quiro", &MakeQuiro},
        {"varel", &MakeVarel},
        {"ostra", &MakeOstra},
    };
    return families;
}

std::string AvailableSimFamilies() {
    std::string names;
    for (const SimFamily& f : SimFamilies()) {
        if (!f.make) continue;
        if (!names.empty()) names += ", ";
        names += f.name;
    }
    return names;
}

std::unique_ptr<PtyInstrument> MakeSimulator(const std::string& family, const SimOptions& options,
                                             std::string* error) {
    const auto& families = SimFamilies();
    // Exact, case-sensitive match on the name; the first entry with that name wins.
    const auto it = std::find_if(families.begin(), families.end(), [&](const SimFamily& f) { return family == f.name; });
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return std::unique_ptr<PtyInstrument>();
    };
    if (it == families.end()) return fail("unknown family '" + family + "' (available: " + AvailableSimFamilies() + ")");
    if (!it->make)
        return fail("family '" + family + "' cannot be simulated yet (available: " + AvailableSimFamilies() + ")");
    auto sim = it->make(options);
    // A simulator that fails to start is destroyed when this scope ends, and only the
    // pseudo-terminal message is reported.
    if (!sim || !sim->Start()) return fail("no pseudo-terminal could be opened");
    return sim;
}

bool ParseWave(const std::string& name, Wave& wave) {
    for (const WaveName& w : kWaves) {
        if (name == w.name) {
            wave = w.wave;
            return true;
        }
    }
    return false;
}

void LoadDemoRecordings(QuiroSim& sim, int count) {
    // Clamped to 0..kCatalogEntries, so a negative count loads nothing and a count of 12 loads
    // only as many recordings as the catalogue has entries.
    count = std::clamp(count, 0, quiro::kCatalogEntries);
    for (int i = 0; i < count; ++i) {
        // Recording i: starts on March 1 + i, 2024 at 09:00:00, one sample every 1 + i seconds.
        const auto start = static_cast<std::uint32_t>(quiro::SecondsSince1970(2024, 3, 1 + i, 9, 0, 0));
        const auto interval = static_cast<std::uint32_t>(1 + i);
        // Recording i has 200 + 100 i samples, so 200 for i = 0 and 1100 for i = 9; with w, one
        // sine period spans 50 samples.
        const int samples = 200 + 100 * i;
        std::vector<double> values(static_cast<std::size_t>(samples));
        const double w = 2 * std::numbers::pi / 50;
        // The kind cycles with i: 0, 3, 6 and 9 give voltage, 1, 4 and 7 give temperature, and 2,
        // 5 and 8 give current.
        switch (i % 3) {
            case 0:  // dc voltage around 0.2 i volts
                for (int s = 0; s < samples; ++s) values[static_cast<std::size_t>(s)] = 0.2 * i + 1.5 * std::sin(w * s);
                sim.AddRecording(start, interval, quiro::kFnVoltage, 1, 0, values, 0, 4);
                break;
            case 1:  // temperature in degrees Celsius
                for (int s = 0; s < samples; ++s) values[static_cast<std::size_t>(s)] = 20 + 5 * std::sin(w * s);
                sim.AddRecording(start, interval, quiro::kFnTemperature, 1, 0, values, 0, 1);
                break;
            default:  // dc current in milliamperes
                for (int s = 0; s < samples; ++s) values[static_cast<std::size_t>(s)] = 12e-3 + 3e-3 * std::sin(w * s);
                // Values are in amperes, but are stored with power of ten -3 and 3 decimals, so
                // 0.012 A is shown in milliamperes.
                sim.AddRecording(start, interval, quiro::kFnCurrent, 1, 0, values, -3, 3);
                break;
        }
    }
}

}  // namespace kelta::sim
