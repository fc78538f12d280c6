// kelta-sim: starts simulated instruments on pseudo-terminals and serves them until SIGINT or
// SIGTERM. Prints each device and the kelta.ports lines that map port numbers to them.
//
//   kelta-sim --family quiro [--count N] [--model CODE] [--wave sine|ramp|const]
//             [--amplitude A] [--offset O] [--noise N] [--period S] [--over-range N]
//             [--memory N] [--port-base P]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pthread.h>

#include "sim/sim_registry.h"

namespace {

using kelta::sim::SimOptions;

// Parsed command line. count and portBase start at the defaults the usage text prints. sim is
// handed unchanged to every simulator started, so all instruments share one model, waveform and
// memory setting.
struct Settings {
    std::string family;
    int count = 1;
    int portBase = 1;
    SimOptions sim;
};

// Upper bound of --count, also printed in the usage text.
constexpr int kMaxCount = 32;

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: kelta-sim --family FAMILY [options]\n"
                 "Starts simulated instruments on pseudo-terminals until interrupted.\n\n"
                 "  --family NAME      instrument family (available: %s)\n"
                 "  --count N          number of instruments (1..%d, default 1)\n"
                 "  --model CODE       model code reported (decimal or 0x hex; default the first accepted)\n"
                 "  --wave KIND        sine, ramp or const (default sine)\n"
                 "  --amplitude A      waveform amplitude in the base unit (default 1)\n"
                 "  --offset O         waveform offset, the value itself for const (default 0)\n"
                 "  --noise N          uniform noise of at most N either way (default 0)\n"
                 "  --period S         waveform period in seconds (default 10)\n"
                 "  --over-range N     every N-th reading over range, positive and negative in turn\n"
                 "  --memory N         demonstration recordings in the instrument memory (0..10)\n"
                 "  --port-base P      port number of the first instrument in kelta.ports (default 1)\n"
                 "  --help             this text\n",
                 kelta::sim::AvailableSimFamilies().c_str(), kMaxCount);
}

// Base 0 accepts decimal, 0x hex and leading-zero octal, so "010" gives 8. The whole text must be
// consumed, so "" and "5x" fail. A value too large for long comes back clamped by strtol, and the
// callers' range checks then reject it.
bool ToLong(const std::string& text, long& out) {
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 0);
    return !text.empty() && end && *end == '\0';
}

// Same whole-text rule as ToLong, using strtod's syntax such as "2.5" or "1e-3". out is written
// even when the text is rejected.
bool ToDouble(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

// Options taking a value, each with the code that stores it.
struct Option {
    const char* name;
    // Returns false to reject the value. Parsing then stops with status 2, so a value written
    // before a failed check is never used.
    std::function<bool(Settings&, const std::string&)> set;
};

// Built once, on the first call, as a function-local static. Names are matched whole, so a form
// such as --count=3 is reported as an unknown option.
const std::vector<Option>& Options() {
    static const std::vector<Option> options = {
        {"--family", [](Settings& s, const std::string& v) { s.family = v; return true; }},
        {"--count", [](Settings& s, const std::string& v) {
             long n = 0;
             if (!ToLong(v, n) || n < 1 || n > kMaxCount) return false;
             s.count = static_cast<int>(n);
             return true;
         }},
        {"--model", [](Settings& s, const std::string& v) {
             long n = 0;
             // Model codes are limited to 0..0xFFFF; ToLong also lets them be written in 0x hex.
             if (!ToLong(v, n) || n < 0 || n > 0xFFFF) return false;
             s.sim.model = static_cast<int>(n);
             return true;
         }},
        {"--wave", [](Settings& s, const std::string& v) { return kelta::sim::ParseWave(v, s.sim.waveform.wave); }},
        {"--amplitude", [](Settings& s, const std::string& v) { return ToDouble(v, s.sim.waveform.amplitude); }},
        {"--offset", [](Settings& s, const std::string& v) { return ToDouble(v, s.sim.waveform.offset); }},
        {"--noise", [](Settings& s, const std::string& v) {
             return ToDouble(v, s.sim.waveform.noise) && s.sim.waveform.noise >= 0;
         }},
        {"--period", [](Settings& s, const std::string& v) {
             return ToDouble(v, s.sim.waveform.period) && s.sim.waveform.period > 0;
         }},
        {"--over-range", [](Settings& s, const std::string& v) {
             long n = 0;
             if (!ToLong(v, n) || n < 1 || n > 1000000) return false;
             s.sim.waveform.overRangeEvery = static_cast<int>(n);
             return true;
         }},
        {"--memory", [](Settings& s, const std::string& v) {
             long n = 0;
             if (!ToLong(v, n) || n < 0 || n > 10) return false;
             s.sim.recordings = static_cast<int>(n);
             return true;
         }},
        {"--port-base", [](Settings& s, const std::string& v) {
             long n = 0;
             if (!ToLong(v, n) || n < 1 || n > 1000) return false;
             s.portBase = static_cast<int>(n);
             return true;
         }},
    };
    return options;
}

// Returns 0 to go on, else the exit status.
int ParseArguments(int argc, char** argv, Settings& settings) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return -1;
        }
        const Option* option = nullptr;
        for (const Option& o : Options())
            if (arg == o.name) option = &o;
        if (!option) {
            std::fprintf(stderr, "kelta-sim: unknown option '%s'\n", arg.c_str());
            Usage(stderr);
            return 2;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "kelta-sim: %s needs a value\n", arg.c_str());
            return 2;
        }
        // The next argument is taken as the value as it stands, even if it begins with "--". For
        // example, "--family --count" sets the family to "--count".
        const std::string value = argv[++i];
        if (!option->set(settings, value)) {
            std::fprintf(stderr, "kelta-sim: invalid value '%s' for %s\n", value.c_str(), arg.c_str());
            return 2;
        }
    }
    // Checked after the loop, so --family may appear anywhere. Whether the family exists is left
    // to MakeSimulator.
    if (settings.family.empty()) {
        std::fprintf(stderr, "kelta-sim: --family is required\n");
        Usage(stderr);
        return 2;
    }
    // The last instrument's port is portBase + count - 1. So --port-base 990 with --count 12 would
    // reach 1001 and is refused, while 989 reaches exactly 1000.
    if (settings.portBase + settings.count - 1 > 1000) {
        std::fprintf(stderr, "kelta-sim: port numbers would go past 1000\n");
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    // Help returns -1, which becomes exit status 0; errors return 2, which is kept as the exit
    // status.
    if (const int status = ParseArguments(argc, argv, settings); status != 0) return status < 0 ? 0 : status;

    // The serving threads inherit this mask, so the signals reach sigwait below only.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // The mask is set before any simulator exists, so every serving thread starts with both
    // signals blocked. The signals then stay pending until sigwait takes them, instead of ending
    // the process through their default action.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::vector<std::unique_ptr<kelta::sim::PtyInstrument>> sims;
    for (int i = 0; i < settings.count; ++i) {
        std::string error;
        auto sim = kelta::sim::MakeSimulator(settings.family, settings.sim, &error);
        if (!sim) {
            std::fprintf(stderr, "kelta-sim: %s\n", error.c_str());
            // Stops the simulators already made before giving up, so none is left serving when the
            // program returns.
            for (auto& s : sims) s->Stop();
            return 1;
        }
        sims.push_back(std::move(sim));
    }

    // Instruments are numbered from 1 on screen, while their kelta.ports lines start at portBase.
    for (int i = 0; i < settings.count; ++i)
        std::printf("%s %d: %s\n", settings.family.c_str(), i + 1, sims[static_cast<std::size_t>(i)]->DevicePath().c_str());
    std::printf("\nkelta.ports lines:\n");
    for (int i = 0; i < settings.count; ++i)
        std::printf("%d %s\n", settings.portBase + i, sims[static_cast<std::size_t>(i)]->DevicePath().c_str());
    std::printf("\nServing; interrupt (Ctrl+C) to stop.\n");
    // Flushed because stdout is fully buffered when it goes to a pipe or a file, and the device
    // lines must be readable while the program waits below.
    std::fflush(stdout);

    int signal = 0;
    // Blocks until SIGINT or SIGTERM is pending, then stores the signal that arrived in signal.
    sigwait(&stopSignals, &signal);
    for (auto& s : sims) s->Stop();
    std::printf("Stopped (%s).\n", signal == SIGINT ? "SIGINT" : "SIGTERM");
    return 0;
}
