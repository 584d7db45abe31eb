// The sound system: loading sound files, mixing playing sounds into the two output buffers, the device's
// stall and absence, and sound reaching the run's track at the virtual time it was played.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/HeadlessHost.h"
#include "platform/SoundSystem.h"
#include "platform/WaveFile.h"
#include "runtime/String.h"
#include "scene/Viewport.h"
#include "tests/support/FakeHost.h"

namespace korvane {
namespace {

std::vector<uint8_t> header(uint32_t dataBytes, uint8_t bits) {
    std::vector<uint8_t> bytes(44, 0);
    bytes[34] = bits;
    for (int i = 0; i < 4; ++i) bytes[40 + i] = static_cast<uint8_t>(dataBytes >> (8 * i));
    return bytes;
}

// A 16-bit sound file holding the samples.
std::vector<uint8_t> wave16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes = header(static_cast<uint32_t>(samples.size() * 2), 16);
    for (int16_t s : samples) {
        bytes.push_back(static_cast<uint8_t>(s));
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    return bytes;
}

std::vector<int16_t> samplesOf(const std::vector<uint8_t>& bytes, size_t from = 0, size_t count = SIZE_MAX) {
    std::vector<int16_t> out;
    for (size_t i = from * 2; i + 1 < bytes.size() && out.size() < count; i += 2) {
        out.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8));
    }
    return out;
}

// An output the test drives: it keeps a copy of every buffer handed to it and plays one when asked.
class FakeWaveOut : public WaveOut {
public:
    bool open(BufferDone onDone) override {
        ++m_opens;
        m_onDone = std::move(onDone);
        return m_canOpen;
    }
    bool write(WaveBuffer& buffer) override {
        m_written.push_back(buffer.bytes);
        m_queue.push_back(&buffer);
        return true;
    }
    void reset() override {
        for (WaveBuffer* buffer : m_queue) buffer->done = true;
        m_queue.clear();
    }
    int64_t position() override { return m_position; }
    void close() override { ++m_closes; }

    // The oldest queued buffer has been played.
    void finishNext() {
        ASSERT_FALSE(m_queue.empty());
        m_queue.front()->done = true;
        m_queue.erase(m_queue.begin());
        m_position += kMixBufferSamples;
        m_onDone();
    }

    bool m_canOpen = true;
    int32_t m_opens = 0;
    int32_t m_closes = 0;
    int64_t m_position = 0;
    std::vector<std::vector<uint8_t>> m_written;
    std::vector<WaveBuffer*> m_queue;
    BufferDone m_onDone;
};

struct SoundSystemTest : ::testing::Test {
    SoundSystemTest() : directory(test::makeTempDirectory()) {}
    ~SoundSystemTest() override { std::filesystem::remove_all(directory); }

    std::string file(const std::string& name, const std::vector<uint8_t>& bytes) {
        test::writeFile(directory + name, bytes);
        return directory + name;
    }

    std::string directory;
    FakeWaveOut device;
};

TEST_F(SoundSystemTest, EightBitSamplesAreWidenedAroundTheMiddle) {
    std::vector<uint8_t> bytes = header(3, 8);
    bytes.insert(bytes.end(), {0x80, 0xFF, 0x00});
    EXPECT_EQ(samplesOf(loadWave(file("eight.wav", bytes))), (std::vector<int16_t>{0, 0x7F00, -0x8000}));
}

// A file never gives more than it holds, and a broken one plays as silence.
TEST_F(SoundSystemTest, TheReaderTakesOnlyWhatTheFileHolds) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<int16_t> samples;
    };
    std::vector<uint8_t> lying = header(0xFFFFFFF0u, 16);
    lying.insert(lying.end(), {1, 0, 2, 0, 3});
    std::vector<uint8_t> lyingNarrow = header(1000, 8);
    lyingNarrow.push_back(0x81);
    std::vector<uint8_t> shorter = header(4, 16);
    shorter.insert(shorter.end(), {5, 0, 6, 0, 7, 0});
    const Case cases[] = {
        {"header shorter than 44 bytes", std::vector<uint8_t>(43, 0), {}},
        {"data size beyond the end", lying, {1, 2}},
        {"8-bit data size beyond the end", lyingNarrow, {0x100}},
        {"data size short of the end", shorter, {5, 6}},
        {"no data", header(0, 16), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(samplesOf(loadWave(file("case.wav", c.bytes))), c.samples) << c.name;
    }
    EXPECT_TRUE(loadWave(directory + "missing.wav").empty());
}

TEST_F(SoundSystemTest, ASoundIsCopiedIntoTheFirstBufferAndThenTheSecond) {
    const int32_t n = kMixBufferSamples;
    std::vector<int16_t> samples(n + n / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i + 1);
    SoundSystem sound(device);
    sound.playWave(file("long.wav", wave16(samples)));
    ASSERT_EQ(device.m_written.size(), 2u);
    EXPECT_EQ(samplesOf(device.m_written[0]), std::vector<int16_t>(samples.begin(), samples.begin() + n));
    std::vector<int16_t> rest(samples.begin() + n, samples.end());
    rest.resize(n, 0);
    EXPECT_EQ(samplesOf(device.m_written[1]), rest);
    // Nothing is left to play: the freed buffer stays free.
    device.finishNext();
    EXPECT_EQ(device.m_written.size(), 2u);
}

// A sound exactly one or two buffers long fills them to the last sample and stops there: no empty buffer
// follows it, and a sound playing beside it goes on alone.
TEST_F(SoundSystemTest, ASoundOfWholeBuffersEndsOnTheBufferBoundary) {
    const int32_t n = kMixBufferSamples;
    for (int32_t buffers : {1, 2}) {
        FakeWaveOut out;
        std::vector<int16_t> exact(static_cast<size_t>(buffers * n));
        for (size_t i = 0; i < exact.size(); ++i) exact[i] = static_cast<int16_t>(i % 1000 + 1);
        SoundSystem sound(out);
        sound.playWave(file("exact.wav", wave16(exact)));
        ASSERT_EQ(out.m_written.size(), static_cast<size_t>(buffers)) << buffers;
        std::vector<int16_t> played;
        for (const auto& bytes : out.m_written) {
            const std::vector<int16_t> part = samplesOf(bytes);
            played.insert(played.end(), part.begin(), part.end());
        }
        EXPECT_EQ(played, exact) << buffers;
        while (!out.m_queue.empty()) out.finishNext();
        EXPECT_EQ(out.m_written.size(), static_cast<size_t>(buffers)) << "nothing after the last sample";

        // Beside a longer sound (both started while the buffers are busy) the exact one ends on the same
        // boundary and the other plays on.
        sound.playWave(file("busy.wav", wave16(std::vector<int16_t>(static_cast<size_t>(2 * n), 0))));
        sound.playWave(file("long.wav", wave16(std::vector<int16_t>(static_cast<size_t>(3 * n), 5))));
        sound.playWave(file("exact.wav", wave16(exact)));
        const size_t first = out.m_written.size();
        while (!out.m_queue.empty()) out.finishNext();
        ASSERT_EQ(out.m_written.size(), first + 3) << buffers;
        for (int32_t b = 0; b < 3; ++b) {
            const std::vector<int16_t> mixed = samplesOf(out.m_written[first + static_cast<size_t>(b)]);
            EXPECT_EQ(mixed.front(), b < buffers ? exact[static_cast<size_t>(b * n)] + 5 : 5) << buffers << " " << b;
            EXPECT_EQ(mixed.back(), b < buffers ? exact[static_cast<size_t>(b * n + n - 1)] + 5 : 5) << buffers << " " << b;
        }
    }
}

// The newest sound is copied and the older one added; where the sum overflows half of the older one is
// added, and where that overflows too the newer one's sample stays.
TEST_F(SoundSystemTest, TwoSoundsAreAddedAndOverflowTakesHalfOrKeepsTheFirst) {
    struct Sum {
        int16_t newer, older, mixed;
    };
    const Sum sums[] = {{1000, -2500, -1500}, {30000, 2767, 32767}, {30000, 5000, 32500}, {30000, 6000, 30000},
                        {32000, 1534, 32000}, {-30000, -5000, -32500}, {-30000, -5536, -32768},
                        {-30000, -6000, -30000}};
    const size_t n = kMixBufferSamples;
    std::vector<int16_t> older(3 * n, 0), newer;
    for (size_t i = 0; i < std::size(sums); ++i) {
        older[2 * n + i] = sums[i].older;
        newer.push_back(sums[i].newer);
    }
    SoundSystem sound(device);
    sound.playWave(file("older.wav", wave16(older)));
    sound.playWave(file("newer.wav", wave16(newer)));
    ASSERT_EQ(device.m_written.size(), 2u) << "both buffers were still playing";
    device.finishNext();
    ASSERT_EQ(device.m_written.size(), 3u);
    const std::vector<int16_t> mixed = samplesOf(device.m_written[2], 0, std::size(sums));
    for (size_t i = 0; i < std::size(sums); ++i) {
        EXPECT_EQ(mixed[i], sums[i].mixed) << sums[i].newer << " + " << sums[i].older;
    }
}

TEST_F(SoundSystemTest, ASecondRequestRestartsTheSoundAndTheFileIsReadOnce) {
    std::vector<int16_t> samples(3 * kMixBufferSamples);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i + 1);
    const std::string path = file("long.wav", wave16(samples));
    SoundSystem sound(device);
    sound.playWave(path);
    std::filesystem::remove(path);
    sound.playWave(path);
    device.finishNext();
    ASSERT_EQ(device.m_written.size(), 3u);
    EXPECT_EQ(samplesOf(device.m_written[2], 0, 3), (std::vector<int16_t>{1, 2, 3}));
    EXPECT_EQ(sound.loadedCount(), 1);
}

// The player's levels scale the effects and the music apart, the master both; at 100 a sound plays as
// made (bit for bit), at 0 it is silent.
TEST_F(SoundSystemTest, TheLevelsScaleEffectsAndMusicApart) {
    struct Case {
        SoundLevels levels;
        int16_t effect, music;
    };
    const Case cases[] = {{{100, 100, 100}, 10001, -10001}, {{100, 50, 100}, 5000, -10001},
                          {{100, 100, 25}, 10001, -2501},   {{50, 100, 100}, 5000, -5001},
                          {{0, 100, 100}, 0, 0},            {{100, 0, 0}, 0, 0}};
    const std::string effect = file("effect.wav", wave16({10001}));
    const std::string music = file("music.wav", wave16({-10001}));
    for (const Case& c : cases) {
        FakeWaveOut out;
        SoundSystem sound(out);
        sound.setLevels(c.levels);
        sound.playWave(effect);
        ASSERT_EQ(out.m_written.size(), 1u);
        EXPECT_EQ(samplesOf(out.m_written[0], 0, 1)[0], c.effect) << c.levels.master << " " << c.levels.effects;
        out.finishNext();
        sound.playWave(music, SoundKind::music);
        ASSERT_EQ(out.m_written.size(), 2u);
        EXPECT_EQ(samplesOf(out.m_written[1], 0, 1)[0], c.music) << c.levels.master << " " << c.levels.music;
    }
    SoundSystem sound(device);
    sound.setLevels({150, -5, 70});
    EXPECT_EQ(sound.levels().master, 100);
    EXPECT_EQ(sound.levels().effects, 0);
    EXPECT_EQ(sound.levels().music, 70);
}

// A music that gives way to another (or to a battle) falls to silence over 300 ms and stops; the effects
// playing beside it are not touched.
TEST_F(SoundSystemTest, AMusicGivingWayFadesOutOverThreeHundredMilliseconds) {
    const int32_t n = kMixBufferSamples;
    const std::string theme = file("theme.wav", wave16(std::vector<int16_t>(static_cast<size_t>(12 * n), 8000)));
    const std::string march = file("march.wav", wave16(std::vector<int16_t>(static_cast<size_t>(n), 0)));
    const std::string gun = file("gun.wav", wave16(std::vector<int16_t>(static_cast<size_t>(12 * n), 0)));
    for (bool battle : {false, true}) {
        FakeWaveOut out;
        SoundSystem sound(out);
        sound.playWave(theme, SoundKind::music);
        sound.playWave(gun);
        out.finishNext();
        out.finishNext();
        if (battle) {
            sound.fadeOutMusic();
        } else {
            sound.playWave(march, SoundKind::music);
        }
        while (!out.m_queue.empty()) out.finishNext();
        std::vector<int16_t> heard;
        for (size_t b = 4; b < out.m_written.size(); ++b) {
            const std::vector<int16_t> part = samplesOf(out.m_written[b]);
            heard.insert(heard.end(), part.begin(), part.end());
        }
        ASSERT_GT(heard.size(), static_cast<size_t>(kMusicFadeSamples)) << battle;
        EXPECT_EQ(heard[0], 8000) << battle;
        EXPECT_NEAR(heard[kMusicFadeSamples / 2], 4000, 10) << battle;
        EXPECT_TRUE(std::is_sorted(heard.begin(), heard.begin() + kMusicFadeSamples, std::greater<>())) << battle;
        EXPECT_TRUE(std::all_of(heard.begin() + kMusicFadeSamples, heard.end(), [](int16_t s) { return s == 0; }));
        // The gun, started in the third buffer, went on to its end past the fade.
        EXPECT_EQ(out.m_written.size(), 14u) << battle;
    }
}

// The fifth request in a row that finds the position where it was (after the one that opened the device)
// closes the device, forgets the sounds and opens it again.
TEST_F(SoundSystemTest, AStalledDeviceIsClosedAndOpenedAgain) {
    const std::string a = file("a.wav", wave16({1, 2})), b = file("b.wav", wave16({3}));
    SoundSystem sound(device);
    sound.playWave(a);
    sound.playWave(b);
    for (int i = 0; i < 3; ++i) sound.playWave(a);
    EXPECT_EQ(device.m_closes, 0);
    EXPECT_EQ(sound.loadedCount(), 2);
    sound.playWave(a);
    EXPECT_EQ(device.m_closes, 1);
    EXPECT_EQ(device.m_opens, 2);
    EXPECT_EQ(sound.loadedCount(), 1);
}

TEST_F(SoundSystemTest, WithoutADeviceTheRunIsSilentAndNothingIsLoaded) {
    device.m_canOpen = false;
    SoundSystem sound(device);
    const std::string a = file("a.wav", wave16({1, 2}));
    sound.playWave(a);
    sound.playWave(a);
    EXPECT_EQ(device.m_opens, 1);
    EXPECT_EQ(sound.loadedCount(), 0);
    EXPECT_TRUE(device.m_written.empty());
}

TEST_F(SoundSystemTest, StoppingClosesTheDeviceAndForgetsEverySound) {
    SoundSystem sound(device);
    sound.playWave(file("a.wav", wave16(std::vector<int16_t>(4000, 7))));
    sound.stopAllSounds();
    EXPECT_EQ(device.m_closes, 1);
    EXPECT_EQ(sound.loadedCount(), 0);
    EXPECT_TRUE(device.m_queue.empty());
}

// Through the headless host: a sound played by the viewport lands in the track at the virtual ms it was
// played; with sound off nothing is loaded.
struct HeadlessSoundTest : SoundSystemTest {
    HeadlessSoundTest() {
        settings.profile = findDeviceProfile("pocketpc");
        settings.programDir = directory;
        settings.saveDir = directory;
        settings.options.audioOut = directory + "out.wav";
        file("shoot.wav", wave16(std::vector<int16_t>(800, 1000)));
    }
    LaunchSettings settings;
};

TEST_F(HeadlessSoundTest, ASoundLandsInTheTrackAtTheVirtualMillisecondItWasPlayed) {
    HeadlessHost host(settings);
    setHost(&host);
    Ref<Viewport> screen = make<Viewport>();
    host.sleep(250);
    screen->playSound(literal("shoot"));
    host.sleep(500);
    const std::vector<int16_t> track = host.soundTrack().samples();
    ASSERT_EQ(track.size(), 6000u);
    EXPECT_EQ(track[2000 - 1], 0);
    EXPECT_EQ(track[2000], 1000);
    EXPECT_EQ(track[2799], 1000);
    EXPECT_EQ(track[2800], 0);
    setHost(nullptr);
}

TEST_F(HeadlessSoundTest, WithSoundOffNothingIsLoadedOrPlayed) {
    HeadlessHost host(settings);
    setHost(&host);
    Ref<Viewport> screen = make<Viewport>();
    screen->m_soundOff = 1;
    screen->playSound(literal("shoot"));
    screen->playSoundSpaced(literal("shoot"), 0);
    host.sleep(500);
    EXPECT_EQ(host.soundSystem().loadedCount(), 0);
    for (int16_t s : host.soundTrack().samples()) ASSERT_EQ(s, 0);
    setHost(nullptr);
}

}  // namespace
}  // namespace korvane
