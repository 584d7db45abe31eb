// The engines' running sound: no click when an engine starts or stops, the pitch following the revs,
// an engine that stops reporting fading out, and no more engines than the voices hold.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/EngineSound.h"

namespace korvane {
namespace {

constexpr int32_t kBlock = 256;

// A loop of whole cycles of a sine of `period` samples at full scale.
std::vector<int16_t> sineLoop(int32_t period, int32_t cycles) {
    std::vector<int16_t> loop(static_cast<size_t>(period * cycles));
    for (size_t i = 0; i < loop.size(); ++i) loop[i] = static_cast<int16_t>(30000 * std::sin(2 * M_PI * i / period));
    return loop;
}

int32_t crossings(const std::vector<int16_t>& block) {
    int32_t count = 0;
    for (size_t i = 1; i < block.size(); ++i) count += (block[i - 1] < 0) != (block[i] < 0);
    return count;
}

int32_t loudest(const std::vector<int16_t>& block) {
    int32_t peak = 0;
    for (int16_t s : block) peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
    return peak;
}

struct EngineSoundTest : ::testing::Test {
    EngineSoundTest() { engines.setLoops(sineLoop(32, 8), sineLoop(32, 8)); }

    // The next block; the engine clock moves on by it.
    std::vector<int16_t> next() {
        std::vector<int16_t> block(kBlock);
        engines.render(block.data(), kBlock, 256, now);
        now += kBlock;
        return block;
    }

    EngineSound engines;
    int64_t now = 0;
};

TEST_F(EngineSoundTest, AnEngineRisesFromSilenceAndFadesOutWhenItStopsReporting) {
    engines.report({1, 0, 256}, now);
    const std::vector<int16_t> first = next();
    // The level glides up across the first block: the first samples are near silence, the last near full.
    EXPECT_LT(std::abs(first[0]) + std::abs(first[1]), 400);
    EXPECT_GT(loudest(std::vector<int16_t>(first.end() - 32, first.end())), 24000);
    for (int32_t i = 0; i < 5; ++i) {
        engines.report({1, 0, 256}, now);
        next();
    }
    // No word for 200 ms: one more block at full level, then a block gliding down to silence, then none.
    int32_t blocks = 0;
    std::vector<int16_t> last;
    while (engines.running() && blocks < 100) {
        last = next();
        ++blocks;
    }
    EXPECT_FALSE(engines.running());
    EXPECT_LE(blocks, static_cast<int32_t>(EngineSound::kSilentAfter / kBlock) + 2);
    EXPECT_LT(std::abs(last[kBlock - 1]) + std::abs(last[kBlock - 2]), 400);
}

// At idle the slow loop plays as made; at full revs the fast one plays as made: here the fast loop is
// the same sine, so the pitch rises by the slow loop's speed-up on its way and ends where the fast one is.
TEST_F(EngineSoundTest, ThePitchFollowsTheRevs) {
    engines.setLoops(sineLoop(32, 8), sineLoop(16, 16));
    std::vector<int32_t> pitch;
    for (int32_t revs : {0, 512, 1024}) {
        for (int32_t i = 0; i < 3; ++i) {
            engines.report({1, revs, 256}, now);
            next();
        }
        engines.report({1, revs, 256}, now);
        pitch.push_back(crossings(next()));
    }
    EXPECT_NEAR(pitch[0], 2 * kBlock / 32, 1);
    EXPECT_GT(pitch[1], pitch[0]);
    EXPECT_NEAR(pitch[2], 2 * kBlock / 16, 1);
}

TEST_F(EngineSoundTest, EnginesBeyondTheVoicesAreNotHeardAndLevelZeroIsSilence) {
    for (uintptr_t id = 1; id <= EngineSound::kVoices + 1; ++id) engines.report({id, 0, id <= EngineSound::kVoices ? 0 : 256}, now);
    EXPECT_EQ(loudest(next()), 0);
    EngineSound withoutLoops;
    withoutLoops.report({1, 0, 256}, 0);
    EXPECT_FALSE(withoutLoops.running());
}

}  // namespace
}  // namespace korvane
