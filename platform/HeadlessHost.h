// The headless backend: no window, a virtual clock that moves only when the game sleeps, paints that
// complete at once on the calling thread, and a virtual audio device that plays as the clock moves.
#pragma once
#include <cstdint>

#include "platform/PlatformHost.h"
#include "platform/VirtualWaveOut.h"
#include "platform/WindowProcedure.h"

namespace korvane {

class HeadlessHost : public PlatformHost {
public:
    explicit HeadlessHost(const LaunchSettings& settings);

    int32_t tickCount() override;
    // Moves the clock; the sound of that time is played, and script events and the end of the run whose
    // time has come are delivered.
    void sleep(int32_t ms) override;
    void present(Vdisplay* display, const uint32_t* frame, int32_t frameWidth, int32_t frameHeight, int32_t left,
                 int32_t top, int32_t right, int32_t bottom) override;

    bool windowActive() override { return m_procedure.state().isActive.load(std::memory_order_acquire); }

    WindowProcedure& procedure() { return m_procedure; }
    // Milliseconds since the start of the run.
    int64_t elapsed() const override { return m_elapsed; }

protected:
    DesktopInput* desktopInput() override { return m_procedure.input().desktop(); }

private:
    WindowProcedure m_procedure;
    VirtualWaveOut& m_soundDevice;
    int64_t m_elapsed = 0;
};

}  // namespace korvane
