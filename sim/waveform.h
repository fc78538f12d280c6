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
    int overRangeEvery = 0;  // every n-th reading beyond every range, positive and negative in turn; 0 never
};

// The value t seconds after the instrument started, noise drawn from rng.
double WaveformValue(const Waveform& w, double t, std::mt19937& rng);

// x, or for every w.overRangeEvery-th reading (readings counts them) a value far beyond every
// range of every instrument: positive, then negative the next time, and so on.
double OverRangeTurn(const Waveform& w, long& readings, double x);

// Seconds of signal since start: the real seconds, unless a fixed signal time is set. The
// manual's pictures set it reading by reading, so that a recording made in a moment shows the
// signals as they run over minutes.
double SignalSeconds(std::chrono::steady_clock::time_point start);
void SetSignalTime(double seconds);  // every simulator's signal time from now on; < 0: real time

}  // namespace kelta::sim
