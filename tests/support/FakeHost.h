// A host on a virtual clock for tests: sleeping moves the clock, presents are recorded.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Host.h"

namespace korvane::test {

struct PresentedRect {
    int32_t left, top, right, bottom;
};

class FakeHost : public Host {
public:
    FakeHost();
    ~FakeHost() override;

    int32_t tickCount() override { return m_now; }
    void sleep(int32_t ms) override {
        m_sleeps.push_back(ms);
        m_now += ms;
    }
    const char* programDirectory() override { return m_directory.c_str(); }
    void present(Vdisplay*, const uint32_t*, int32_t, int32_t, int32_t left, int32_t top, int32_t right,
                 int32_t bottom) override {
        m_presented.push_back({left, top, right, bottom});
    }
    void playSound(const String* name) override;
    void writeStateLine(const char* line) override { m_stateLines.emplace_back(line); }
    bool windowActive() override { return m_active; }
    Workers& workers() override { return m_workers != nullptr ? *m_workers : serialWorkers(); }
    int32_t renderScale() override { return m_renderScale; }
    bool desktop() override { return m_desktop; }
    // The saved record lives in memory; a host that cannot save keeps the old one.
    int32_t readRecord(uint8_t* bytes, int32_t capacity) override;
    bool writeRecord(const uint8_t* bytes, int32_t length) override;
    bool canToggleFullscreen() override { return m_fullscreenAllowed; }
    void toggleFullscreen() override { ++m_fullscreenToggles; }

    int32_t m_now = 0;
    std::string m_directory;
    std::vector<int32_t> m_sleeps;
    std::vector<PresentedRect> m_presented;
    std::vector<std::string> m_sounds;
    std::vector<std::string> m_stateLines;
    std::vector<uint8_t> m_record;
    bool m_canSave = true;
    bool m_active = true;
    int32_t m_saves = 0;
    Workers* m_workers = nullptr;  // the game thread alone when null
    int32_t m_renderScale = 1;
    bool m_fullscreenAllowed = false;
    int32_t m_fullscreenToggles = 0;
    // Plays the desktop profile: the interface scaled by the screen's height, the PC's keys.
    bool m_desktop = false;

private:
    Host* m_previous;
};

// A fresh empty directory under the system's temporary folder, ending with '/'.
std::string makeTempDirectory();
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace korvane::test
