// The synthesiser's templated pieces: tones and swept filters over any frequency curve.
#pragma once
#include <cmath>

namespace korvane::sounds {

// Additive tones and a one-pole low pass whose cutoff changes over time. Both sample their curve
// argument once per sample at timeOf(i), and the tone accumulates phase so that frequency changes
// stay continuous.
template <typename Frequency, typename Weight>
Signal tone(double seconds, Frequency frequency, Weight weight) {
    Signal out = silence(seconds);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double f = frequency(timeOf(i));
        double value = 0.0;
        // Harmonics stop below 0.45 of the rate (3600 Hz); at 440 Hz that keeps k = 1..8.
        for (int k = 1; k * f < kRate * 0.45; ++k) {
            const double w = weight(k);
            if (w != 0.0) value += w * std::sin(k * phase);
        }
        out[i] = value;
        phase += 2.0 * kPi * f / kRate;
        if (phase > 2.0 * kPi) phase -= 2.0 * kPi;
    }
    return out;
}

template <typename Cutoff>
void sweepLowPass(Signal& signal, Cutoff cutoff) {
    double state = 0.0;
    for (size_t i = 0; i < signal.size(); ++i) {
        // The coefficient is recomputed from the current cutoff for every sample, so the cutoff
        // can move smoothly.
        const double a = 1.0 - std::exp(-2.0 * kPi * cutoff(timeOf(i)) / kRate);
        state += a * (signal[i] - state);
        signal[i] = state;
    }
}

}  // namespace korvane::sounds
