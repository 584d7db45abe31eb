// Opening and closing the SDL audio device; its callback plays the queued buffers.
#include "platform/SdlWaveOut.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

namespace korvane {

namespace {

// Asked of the device (which may keep its own rate): 48000 Hz, 512 samples (10.7 ms) a callback, so the
// output adds little to the mixer's 64 ms.
constexpr int kDeviceRate = 48000;
constexpr uint16_t kCallbackSamples = 512;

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
    wanted.freq = kDeviceRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kCallbackSamples;
    wanted.callback = fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (m_device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_resampler = std::make_unique<Resampler>(obtained.freq, [this](int16_t* samples, int32_t count) { pull(samples, count); });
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
    m_resampler.reset();
}

void SdlWaveOut::fill(void* self, uint8_t* stream, int length) {
    static_cast<SdlWaveOut*>(self)->m_resampler->read(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float)));
}

}  // namespace korvane
