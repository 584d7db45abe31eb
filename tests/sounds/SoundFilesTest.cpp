// The synthesised sound files as the game reads them: the format, no clipping, DC or click at an end, music
// under the effects, and a march that has ended before the campaign screen starts it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/WaveFile.h"

namespace korvane {
namespace {

const char* const kSoundNames[] = {"shoot",   "hit",     "miss",     "collide", "motor",
                                   "turret2", "stinger", "stinger5", "music2",  "music3"};
// The running engine's loops, played round and round.
const char* const kLoopNames[] = {"engine1", "engine2"};

std::string pathOf(const std::string& name) { return std::string(KORVANE_DATA_DIR) + "/" + name + ".wav"; }

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<double> samplesOf(const std::string& name) {
    const std::vector<uint8_t> bytes = loadWave(pathOf(name));
    std::vector<double> out;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) out.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8) / 32768.0);
    return out;
}

double peakOf(const std::vector<double>& samples, size_t from = 0) {
    double peak = 0;
    for (size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

double rmsOf(const std::vector<double>& samples) {
    double sum = 0;
    for (double s : samples) sum += s * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

uint32_t field(const std::vector<uint8_t>& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
    return value;
}

TEST(SoundFiles, EachIsCanonicalEightKilohertzMonoSixteenBitPcm) {
    std::vector<const char*> names(std::begin(kSoundNames), std::end(kSoundNames));
    names.insert(names.end(), std::begin(kLoopNames), std::end(kLoopNames));
    for (const char* name : names) {
        const std::vector<uint8_t> bytes = fileBytes(pathOf(name));
        ASSERT_GT(bytes.size(), 44u) << name;
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF") << name;
        EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ") << name;
        EXPECT_EQ(field(bytes, 20, 2), 1u) << name;
        EXPECT_EQ(field(bytes, 22, 2), 1u) << name;
        EXPECT_EQ(field(bytes, 24, 4), 8000u) << name;
        EXPECT_EQ(field(bytes, 34, 2), 16u) << name;
        EXPECT_EQ(field(bytes, 40, 4), bytes.size() - 44) << name;
    }
}

TEST(SoundFiles, NoneClipsCarriesDcOrClicksAtAnEnd) {
    for (const char* name : kSoundNames) {
        const std::vector<double> samples = samplesOf(name);
        ASSERT_FALSE(samples.empty()) << name;
        EXPECT_LT(peakOf(samples), 0.98) << name;
        double mean = 0;
        for (double s : samples) mean += s;
        EXPECT_LT(std::abs(mean / static_cast<double>(samples.size())), 0.001) << name;
        EXPECT_LT(std::abs(samples.front()), 0.002) << name;
        EXPECT_LT(std::abs(samples.back()), 0.002) << name;
    }
}

// A loop joins on itself: its last sample leads into its first as any two neighbours do.
TEST(SoundFiles, TheEngineLoopsJoinWithoutAStep) {
    for (const char* name : kLoopNames) {
        const std::vector<double> loop = samplesOf(name);
        ASSERT_GT(loop.size(), 4000u) << name;
        double largestStep = 0;
        for (size_t i = 1; i < loop.size(); ++i) largestStep = std::max(largestStep, std::abs(loop[i] - loop[i - 1]));
        EXPECT_LE(std::abs(loop.front() - loop.back()), largestStep) << name;
        EXPECT_LT(peakOf(loop), 0.98) << name;
    }
}

// The music peaks well below the gun and stays quieter than every effect it may play under.
TEST(SoundFiles, MusicSitsUnderTheEffects) {
    for (const char* music : {"music2", "music3"}) {
        const std::vector<double> tune = samplesOf(music);
        EXPECT_LT(peakOf(tune), 0.5 * peakOf(samplesOf("shoot"))) << music;
        EXPECT_LT(peakOf(tune) + peakOf(samplesOf("shoot")), 1.0) << music;
        EXPECT_LT(rmsOf(tune), rmsOf(samplesOf("shoot"))) << music;
    }
}

// The campaign screen asks for the march every 4000 ms, on the 64 ms frames: alternately 3968 and 4032
// ms apart. Each start is heard 32 to 64 ms after it is asked for, so the march must have ended 3936 ms
// after its start to be heard from its beginning, on the bar, every time.
TEST(SoundFiles, TheMarchHasEndedBeforeItIsStartedAgain) {
    const std::vector<double> march = samplesOf("music2");
    EXPECT_GT(march.size(), 30000u);
    EXPECT_LE(march.size(), 3936u * 8u);
    EXPECT_GT(peakOf(std::vector<double>(march.begin(), march.begin() + 400)), 0.05) << "it starts on the beat";
}

// The loudest 400 ms of a sound (its RMS, in dB under full scale), optionally through the 200 Hz high-pass
// of a laptop's or phone's speaker (an RBJ biquad).
double loudness(std::vector<double> samples, bool smallSpeaker) {
    if (smallSpeaker) {
        const double w = 2 * M_PI * 200.0 / 8000.0, alpha = std::sin(w) / (2 * 0.707), c = std::cos(w);
        const double b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2, a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : samples) {
            const double y = (b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
            x2 = x1, x1 = v, y2 = y1, y1 = y;
            v = y;
        }
    }
    const size_t window = 3200;
    samples.resize(std::max(samples.size(), window), 0.0);
    double loudest = 0;
    for (size_t at = 0; at + window <= samples.size(); at += 80) {
        double sum = 0;
        for (size_t i = at; i < at + window; ++i) sum += samples[i] * samples[i];
        loudest = std::max(loudest, sum / window);
    }
    return 10 * std::log10(std::max(loudest, 1e-12));
}

// The mix for real speakers: the gun stays above the command beep through a small speaker's high-pass,
// the beep sits well under the gun, and the music about 6 dB (4 to 9) under the gun and the hit.
TEST(SoundFiles, TheMixHoldsOnSmallSpeakers) {
    const double gun = loudness(samplesOf("shoot"), false);
    const double effects = (gun + loudness(samplesOf("hit"), false)) / 2;
    EXPECT_GT(loudness(samplesOf("shoot"), true), loudness(samplesOf("stinger5"), true) + 2.0);
    EXPECT_LT(loudness(samplesOf("stinger5"), false), gun - 6.0);
    for (const char* music : {"music2", "music3"}) {
        const double tune = loudness(samplesOf(music), false);
        EXPECT_LT(tune, effects - 4.0) << music;
        EXPECT_GT(tune, effects - 9.0) << music << " is still heard";
    }
}

// The gun, the shell landing and the engines carry their body in the 150-800 Hz band that small speakers
// play: through the high-pass they lose less than 6 dB.
TEST(SoundFiles, TheHeavySoundsHaveBodyAbove150Hertz) {
    for (const char* name : {"shoot", "miss", "motor", "engine1", "engine2"}) {
        EXPECT_GT(loudness(samplesOf(name), true), loudness(samplesOf(name), false) - 6.0) << name;
    }
}

TEST(SoundFiles, TheEngineRunsAboutASecondAndAFifth) {
    EXPECT_NEAR(static_cast<double>(samplesOf("motor").size()) / 8000.0, 1.2, 0.05);
}

}  // namespace
}  // namespace korvane
