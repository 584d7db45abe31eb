// Opening and closing the SDL audio device; its callback plays the queued buffers.
#include "platform/SdlWaveOut.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

namespace korvane {

namespace {

// 32 ms a callback: the device's position moves in steps this small.
constexpr uint16_t kCallbackSamples = 256;

// The sound libraries under SDL complain on the standard error when there is no sound card; a game
// without a device is silent and says nothing, so their words go nowhere while the device is sought.
class QuietStandardError {
public:
    QuietStandardError() : m_saved(dup(STDERR_FILENO)) {
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0) ::close(nowhere);
    }
    ~QuietStandardError() {
        if (m_saved < 0) return;
        dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int m_saved;
};

}  // namespace

SdlWaveOut::~SdlWaveOut() { close(); }

// The device opens paused and starts only once the queue takes buffers.
bool SdlWaveOut::open(BufferDone onDone) {
    if (m_device != 0) return true;
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kCallbackSamples;
    wanted.callback = fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (m_device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    start(std::move(onDone), m_elapsedMs() * kSampleRate / 1000);
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlWaveOut::close() {
    if (m_device == 0) return;
    stop();
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_device = 0;
}

void SdlWaveOut::fill(void* self, uint8_t* stream, int length) {
    static_cast<SdlWaveOut*>(self)->pull(reinterpret_cast<int16_t*>(stream), length / kBytesPerSample);
}

}  // namespace korvane
