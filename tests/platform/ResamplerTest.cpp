// The output resampler: a stepped sine sweep of the 8000 Hz mix, 100 Hz to 3.5 kHz, comes out at 48000 Hz
// with every image of it (k x 8000 +- f) more than 60 dB under the tone, and the tone itself kept.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Resampler.h"

namespace korvane {
namespace {

constexpr int32_t kOutRate = 48000;

// The level of frequency `hz` in the block (Hann-windowed Goertzel), as an amplitude.
double levelAt(const std::vector<float>& block, double hz, int32_t rate) {
    const double w = 2 * M_PI * hz / rate;
    double s1 = 0, s2 = 0;
    const size_t n = block.size();
    for (size_t i = 0; i < n; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(n));
        const double s = block[i] * hann + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
    return 4 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(n);
}

double decibels(double ratio) { return 20 * std::log10(std::max(ratio, 1e-12)); }

TEST(Resampler, ASweepUpToThreeAndAHalfKilohertzHasItsImagesSixtyDecibelsDown) {
    for (int32_t hz = 100; hz <= 3500; hz += 100) {
        int64_t fed = 0;
        Resampler resampler(kOutRate, [&](int16_t* samples, int32_t count) {
            for (int32_t i = 0; i < count; ++i, ++fed) samples[i] = static_cast<int16_t>(16000 * std::sin(2 * M_PI * hz * fed / 8000.0));
        });
        ASSERT_TRUE(resampler.ready());
        std::vector<float> settle(2400), block(9600);
        resampler.read(settle.data(), static_cast<int32_t>(settle.size()));
        resampler.read(block.data(), static_cast<int32_t>(block.size()));
        const double tone = levelAt(block, hz, kOutRate);
        EXPECT_NEAR(decibels(tone / (16000.0 / 32768.0)), 0.0, 1.0) << hz << " Hz is kept";
        for (int32_t k = 1; k <= 3; ++k) {
            for (int32_t image : {k * 8000 - hz, k * 8000 + hz}) {
                if (image >= kOutRate / 2) continue;
                EXPECT_LT(decibels(levelAt(block, image, kOutRate) / tone), -60.0) << hz << " Hz, image at " << image;
            }
        }
    }
}

// The stream is continuous: a slow ramp fed in comes out without a step where the mix's blocks join.
TEST(Resampler, TheStreamHasNoStepsBetweenBlocks) {
    int64_t fed = 0;
    Resampler resampler(44100, [&](int16_t* samples, int32_t count) {
        for (int32_t i = 0; i < count; ++i, ++fed) samples[i] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 31.25 * fed / 8000.0));
    });
    std::vector<float> out(44100);
    for (size_t at = 0; at < out.size(); at += 441) resampler.read(out.data() + at, 441);
    double largestStep = 0;
    for (size_t i = 2000; i < out.size(); ++i) largestStep = std::max(largestStep, std::abs(static_cast<double>(out[i] - out[i - 1])));
    // A 31.25 Hz sine of amplitude 0.37 moves at most 2 pi f A / rate a sample.
    EXPECT_LT(largestStep, 1.1 * 2 * M_PI * 31.25 * (12000.0 / 32768.0) / 44100);
}

}  // namespace
}  // namespace korvane
