// Noise, filters, envelopes and the finishing of a sound.
#include "tools/sounds/Synth.h"

#include <algorithm>
#include <cmath>

namespace korvane::sounds {

// Signals are plain vectors of samples at kRate per second, and sampleOf and timeOf convert
// between seconds and indices by rounding and by division. Noise steps a seeded xorshift32 state,
// so the same seed always gives the same samples. filter runs a biquad over the whole signal,
// while decay and fade multiply each sample by an envelope. finish chains a 25 Hz high pass, mean
// removal, the fades and peak scaling in that order, so the peak is measured after the fades.
// quantise then turns the result into 16-bit samples.
Signal silence(double seconds) { return Signal(static_cast<size_t>(sampleOf(seconds)), 0.0); }

int32_t sampleOf(double seconds) { return static_cast<int32_t>(std::lround(seconds * kRate)); }

double timeOf(size_t sample) { return static_cast<double>(sample) / kRate; }

void mixInto(Signal& target, const Signal& source, double atSeconds, double gain) {
    // Negative start times clamp to sample 0, and the target grows with zeros so a source running
    // past its end is never cut; at 8000 Hz a start of 0.5 s lands at sample 4000.
    const size_t at = static_cast<size_t>(std::max(sampleOf(atSeconds), 0));
    if (target.size() < at + source.size()) target.resize(at + source.size(), 0.0);
    for (size_t i = 0; i < source.size(); ++i) target[at + i] += gain * source[i];
}

// xorshift32: small, and the same on every machine.
double Noise::next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    // The 32-bit state divided by 2^31 lies in 0..2, so subtracting 1 gives -1 up to just under 1.
    return static_cast<double>(m_state) / 2147483648.0 - 1.0;
}

// Maps next() from -1..1 onto lo..hi, so a draw of 0 gives the midpoint.
double Noise::between(double lo, double hi) { return lo + (hi - lo) * (next() + 1.0) * 0.5; }

Signal noise(double seconds, uint32_t seed) {
    Noise source(seed);
    Signal out = silence(seconds);
    for (double& value : out) value = source.next();
    return out;
}

void filter(Signal& signal, FilterKind kind, double cutoffHz, double q) {
    // The cutoff is capped at 0.49 of the rate (3920 Hz), which keeps w below pi; a 1300 Hz cutoff
    // gives w = 2π·1300/8000 ≈ 1.02.
    const double w = 2.0 * kPi * std::min(cutoffHz, kRate * 0.49) / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
        case FilterKind::lowPass: b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2; break;
        case FilterKind::highPass: b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2; break;
        case FilterKind::bandPass: b0 = alpha, b1 = 0, b2 = -alpha; break;
    }
    const double a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& value : signal) {
        // Direct-form biquad normalised by a0, and its history starts at zero on every call.
        const double y = (b0 * value + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1, x1 = value, y2 = y1, y1 = y;
        value = y;
    }
}

void decay(Signal& signal, double attack, double tau) {
    for (size_t i = 0; i < signal.size(); ++i) {
        const double t = timeOf(i);
        // An attack of 0 skips the rise entirely, which avoids dividing by zero.
        const double rise = attack > 0 && t < attack ? t / attack : 1.0;
        signal[i] *= rise * std::exp(-std::max(t - attack, 0.0) / tau);
    }
}

void fade(Signal& signal, double in, double out) {
    const double n = static_cast<double>(signal.size());
    for (size_t i = 0; i < signal.size(); ++i) {
        const double fromStart = static_cast<double>(i) / kRate;
        // The last sample has toEnd 0 and the first has fromStart 0, so a non-zero fade zeroes
        // that end sample.
        const double toEnd = (n - 1 - static_cast<double>(i)) / kRate;
        if (in > 0 && fromStart < in) signal[i] *= fromStart / in;
        if (out > 0 && toEnd < out) signal[i] *= toEnd / out;
    }
}

void finish(Signal& signal, double peak, double tailSeconds) {
    filter(signal, FilterKind::highPass, 25.0);
    double mean = 0.0;
    for (double value : signal) mean += value;
    // Using a divisor of at least 1 keeps an empty signal from dividing by zero.
    mean /= std::max<double>(1.0, static_cast<double>(signal.size()));
    for (double& value : signal) value -= mean;
    fade(signal, 0.002, tailSeconds);
    double loudest = 0.0;
    for (double value : signal) loudest = std::max(loudest, std::abs(value));
    // A silent signal is left unscaled rather than divided by zero.
    if (loudest > 0) {
        for (double& value : signal) value *= peak / loudest;
    }
}

std::vector<int16_t> quantise(const Signal& signal) {
    std::vector<int16_t> out(signal.size());
    for (size_t i = 0; i < signal.size(); ++i) {
        // The clamp to ±32767 saturates values beyond ±1 and never produces -32768.
        out[i] = static_cast<int16_t>(std::clamp<long>(std::lround(signal[i] * 32767.0), -32767, 32767));
    }
    return out;
}

}  // namespace korvane::sounds
