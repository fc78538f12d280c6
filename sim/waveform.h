#pragma once
// The signal behind a simulated instrument's readings.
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

}  // namespace kelta::sim
