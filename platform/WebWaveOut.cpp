// Opening and closing the page's sound pump, and the pull it calls between two sleeps of the game (the
// game and the page share one thread, so the mixer is never in the middle of anything then).
#include "platform/WebWaveOut.h"

#include "platform/Resampler.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace korvane {

namespace {

WebWaveOut* openDevice = nullptr;

EM_JS(void, pageOpenSound, (), {
    Module.korvanePage.openSound((count) => Module._korvaneSoundPull(count),
                                 (count, rate) => Module._korvaneSoundPullAt(count, rate));
});

EM_JS(void, pageCloseSound, (), { Module.korvanePage.closeSound(); });

// The pull's samples, in a buffer that outlives the call so the page can read them.
std::vector<int16_t>& pulled() {
    static std::vector<int16_t> samples;
    return samples;
}

// The open device's next samples (silence when none is open).
void pullMix(int16_t* samples, int32_t count) {
    if (openDevice != nullptr) {
        openDevice->pullSamples(samples, count);
    } else {
        std::fill(samples, samples + count, 0);
    }
}

}  // namespace

WebWaveOut::~WebWaveOut() { close(); }

bool WebWaveOut::open(BufferDone onDone) {
    if (openDevice == this) return true;
    start(std::move(onDone), m_elapsedMs() * kSampleRate / 1000);
    openDevice = this;
    pageOpenSound();
    return true;
}

void WebWaveOut::close() {
    if (openDevice != this) return;
    openDevice = nullptr;
    pageCloseSound();
    stop();
}

const int16_t* WebWaveOut::pullOpen(int32_t count) {
    std::vector<int16_t>& samples = pulled();
    samples.assign(static_cast<size_t>(std::clamp(count, 0, kSampleRate)), 0);
    // One device is open at a time, so the page's pull finds it here.
    pullMix(samples.data(), static_cast<int32_t>(samples.size()));
    return samples.data();
}

// The resampler lives as long as the page, remade only if the output's rate changes.
const float* WebWaveOut::pullOpenAt(int32_t count, int32_t rate) {
    static std::vector<float> samples;
    static std::unique_ptr<Resampler> resampler;
    static int32_t resamplerRate = 0;
    rate = std::clamp(rate, kSampleRate, 384000);
    if (!resampler || rate != resamplerRate) {
        resampler = std::make_unique<Resampler>(rate, pullMix);
        resamplerRate = rate;
    }
    samples.assign(static_cast<size_t>(std::clamp(count, 0, rate)), 0.0f);
    resampler->read(samples.data(), static_cast<int32_t>(samples.size()));
    return samples.data();
}

}  // namespace korvane

extern "C" EMSCRIPTEN_KEEPALIVE const int16_t* korvaneSoundPull(int32_t count) {
    return korvane::WebWaveOut::pullOpen(count);
}

extern "C" EMSCRIPTEN_KEEPALIVE const float* korvaneSoundPullAt(int32_t count, int32_t rate) {
    return korvane::WebWaveOut::pullOpenAt(count, rate);
}
