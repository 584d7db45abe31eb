// The virtual clock, the at-once paint and the clock-driven sound of the headless backend.
#include "platform/HeadlessHost.h"

#include "platform/StopSignals.h"

namespace korvane {

HeadlessHost::HeadlessHost(const LaunchSettings& settings)
    : PlatformHost(settings, std::make_unique<VirtualWaveOut>()),
      m_procedure(
          settings.options, *settings.profile, [this] { m_procedure.paint(m_elapsed); },
          [this](int32_t ms) { sleep(ms); }),
      m_soundDevice(static_cast<VirtualWaveOut&>(soundDevice())) {}

int32_t HeadlessHost::tickCount() {
    return static_cast<int32_t>(static_cast<uint32_t>(m_settings.options.seed) + static_cast<uint32_t>(m_elapsed));
}

// The frame presented before the clock moves is complete: it is logged before time passes.
void HeadlessHost::sleep(int32_t ms) {
    if (ms <= 0) return;
    m_procedure.recorder().clockAdvancing(m_elapsed + ms, m_procedure.screen());
    m_elapsed += ms;
    m_soundDevice.advanceTo(m_elapsed);
    m_procedure.deliverDue(m_elapsed);
    // A stop signal ends the run as a closed window does: saved, at the game's next frame.
    if (stopSignal() != 0 && !m_procedure.closed()) m_procedure.closeMessage();
}

void HeadlessHost::present(Vdisplay*, const uint32_t* frame, int32_t frameWidth, int32_t frameHeight, int32_t left,
                           int32_t top, int32_t right, int32_t bottom) {
    m_procedure.presenter().present(frame, frameWidth, frameHeight, {left, top, right, bottom});
}

}  // namespace korvane
