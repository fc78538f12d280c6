#pragma once
// The signal behind a simulated instrument's readings.
#include <chrono>
#include <random>

namespace kelta::sim {

enum class Wave { Sine, Ramp, Constant };

struct Waveform {
    Wave wave = Wave::Sine;
    double amplitude = 1.0;  // sine: peak; ramp: rise over one period; constant: unused
    double offset = 0.0;     // added to every value (the value itself for Constant)
    double noise = 0.0;      // uniform noise of at most this much either way
    double period = 10.0;    // seconds
};

// The value t seconds after the instrument started, noise drawn from rng.
double WaveformValue(const Waveform& w, double t, std::mt19937& rng);

// Seconds of signal since start: the real seconds, unless a fixed signal time is set. The
// manual's pictures set it reading by reading, so that a recording made in a moment shows the
// signals as they run over minutes.
double SignalSeconds(std::chrono::steady_clock::time_point start);
void SetSignalTime(double seconds);  // every simulator's signal time from now on; < 0: real time

}  // namespace kelta::sim
