// The synthesiser's small kit: a signal at 8000 Hz, oscillators, seeded noise, filters and envelopes, and
// the finishing that every sound gets (no DC, no click at either end, a set peak level).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane::sounds {

constexpr double kRate = 8000.0;
constexpr double kPi = 3.14159265358979323846;

using Signal = std::vector<double>;

// A silent signal of `seconds`.
Signal silence(double seconds);
int32_t sampleOf(double seconds);
double timeOf(std::size_t sample);

// Adds `source` scaled by `gain` into `target` from `atSeconds` on, growing it as needed.
void mixInto(Signal& target, const Signal& source, double atSeconds, double gain = 1.0);

// Seeded white noise in -1..1: the same sequence for the same seed on every run.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed != 0 ? seed : 1) {}
    double next();
    // Uniform in lo..hi.
    double between(double lo, double hi);

private:
    uint32_t m_state;
};

Signal noise(double seconds, uint32_t seed);

// A tone whose frequency (Hz) follows `frequency(t)`, as a sum of harmonics below the Nyquist limit;
// harmonic k has amplitude weight(k).
template <typename Frequency, typename Weight>
Signal tone(double seconds, Frequency frequency, Weight weight);

// RBJ biquad filters, applied in place.
enum class FilterKind { lowPass, highPass, bandPass };
void filter(Signal& signal, FilterKind kind, double cutoffHz, double q = 0.707);
// A one-pole low pass whose cutoff follows `cutoff(t)`.
template <typename Cutoff>
void sweepLowPass(Signal& signal, Cutoff cutoff);

// Multiplies by exp(-t / tau) after a linear rise of `attack` seconds.
void decay(Signal& signal, double attack, double tau);
// Linear fades in and out over the given seconds.
void fade(Signal& signal, double in, double out);

// DC removed, ends faded (2 ms in, `tailSeconds` out), scaled to the peak level (0..1).
void finish(Signal& signal, double peak, double tailSeconds = 0.01);

// 16-bit samples, rounded and limited.
std::vector<int16_t> quantise(const Signal& signal);

}  // namespace korvane::sounds

#include "tools/sounds/SynthTemplates.h"
