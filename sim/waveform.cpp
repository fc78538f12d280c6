/*
 * Turns a Waveform into simulated readings. SignalSeconds gives the signal time: a fixed time that
 * every simulator shares through one atomic, or else real seconds since start. WaveformValue
 * evaluates the wave with uniform noise at that time. OverRangeTurn replaces every n-th reading
 * with ±1e12, one sign after the other.
 */
#include "sim/waveform.h"

#include <atomic>
#include <cmath>
#include <numbers>

namespace kelta::sim {
namespace {

std::atomic<double> g_signalTime{-1.0};  // read by the simulators' threads

constexpr double kBeyondEveryRange = 1e12;

}  // namespace

double SignalSeconds(std::chrono::steady_clock::time_point start) {
    const double fixed = g_signalTime.load();
    if (fixed >= 0) return fixed;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SetSignalTime(double seconds) { g_signalTime.store(seconds >= 0 ? seconds : -1.0); }

double WaveformValue(const Waveform& w, double t, std::mt19937& rng) {
    const double period = w.period > 0 ? w.period : 1.0;
    double x = w.offset;
    switch (w.wave) {
        case Wave::Sine: x += w.amplitude * std::sin(2 * std::numbers::pi * t / period); break;
        case Wave::Ramp: x += w.amplitude * (t / period - std::floor(t / period)); break;
        case Wave::Constant: break;
    }
    if (w.noise > 0) x += std::uniform_real_distribution<double>(-w.noise, w.noise)(rng);
    return x;
}

double OverRangeTurn(const Waveform& w, long& readings, double x) {
    if (w.overRangeEvery <= 0 || ++readings % w.overRangeEvery != 0) return x;
    // With overRangeEvery 3, reading 3 gives 3 / 3 = 1, which is odd, so the value is positive;
    // reading 6 gives 2, so it is negative; readings in between pass x through unchanged.
    return (readings / w.overRangeEvery) % 2 == 1 ? kBeyondEveryRange : -kBeyondEveryRange;
}

}  // namespace kelta::sim
