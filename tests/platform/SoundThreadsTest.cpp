// The hand-over between the game thread and a device thread that plays and refills the buffers as SDL's
// callback does; run under ThreadSanitizer by make tsan.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/SoundSystem.h"
#include "platform/WaveQueue.h"
#include "tests/support/FakeHost.h"

namespace korvane {
namespace {

// A device whose own thread pulls small blocks of samples, as an audio callback does.
class ThreadedWaveOut : public WaveQueue {
public:
    ~ThreadedWaveOut() override { close(); }
    bool open(BufferDone onDone) override {
        start(std::move(onDone), 0);
        m_running = true;
        m_thread = std::thread([this] {
            int16_t block[64];
            while (m_running.load()) {
                pull(block, 64);
                m_pulls.fetch_add(1);
                for (int16_t s : block) {
                    if (s != 0) m_heard.store(true);
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        return true;
    }
    void close() override {
        stop();
        m_running = false;
        if (m_thread.joinable()) m_thread.join();
    }

    std::atomic<bool> m_heard{false};
    std::atomic<int64_t> m_pulls{0};

private:
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

// A 16-bit sound file of `dataBytes` bytes of a quiet saw.
std::vector<uint8_t> sawFile(uint32_t dataBytes) {
    std::vector<uint8_t> bytes(44, 0);
    bytes[34] = 16;
    for (int i = 0; i < 4; ++i) bytes[40 + i] = static_cast<uint8_t>(dataBytes >> (8 * i));
    for (uint32_t i = 0; i < dataBytes / 2; ++i) bytes.insert(bytes.end(), {0x10, static_cast<uint8_t>(i & 0x3F)});
    return bytes;
}

TEST(SoundThreads, TheGameThreadPlaysAndStopsWhileTheDeviceThreadRefills) {
    const std::string directory = test::makeTempDirectory();
    const std::vector<uint8_t> bytes = sawFile(9000);
    test::writeFile(directory + "a.wav", bytes);
    test::writeFile(directory + "b.wav", bytes);

    ThreadedWaveOut device;
    SoundSystem sound(device);
    for (int round = 0; round < 200; ++round) {
        sound.playWave(directory + (round % 2 == 0 ? "a.wav" : "b.wav"));
        if (round % 50 == 49) sound.stopAllSounds();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    sound.stopAllSounds();
    EXPECT_TRUE(device.m_heard.load());
    EXPECT_EQ(sound.loadedCount(), 0);
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// A sound file that arrives slowly (a reader held back on the game thread): while the game thread waits
// for it, the device's thread goes on playing and refilling the buffers with the sound already playing.
TEST(SoundThreads, TheDeviceThreadMixesOnWhileASoundFileIsRead) {
    const std::string directory = test::makeTempDirectory();
    test::writeFile(directory + "long.wav", sawFile(400000));
    test::writeFile(directory + "slow.wav", sawFile(2000));

    ThreadedWaveOut device;
    std::atomic<int64_t> pullsWhileReading{-1};
    SoundSystem sound(device, [&](const std::string& path) {
        if (path.find("slow") == std::string::npos) return loadWave(path);
        const int64_t before = device.m_pulls.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        pullsWhileReading = device.m_pulls.load() - before;
        return loadWave(path);
    });
    sound.playWave(directory + "long.wav");
    sound.playWave(directory + "slow.wav");
    // The device's thread pulls a block every 0.2 ms or so; a mixer stuck behind the reader would have
    // held it at one.
    EXPECT_GT(pullsWhileReading.load(), 20);
    EXPECT_EQ(sound.loadedCount(), 2);
    sound.stopAllSounds();
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace korvane
