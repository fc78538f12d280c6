#include "sim/waveform.h"

#include <cmath>
#include <numbers>

namespace kelta::sim {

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

}  // namespace kelta::sim
