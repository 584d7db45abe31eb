// The engines' voices: two loops read at a speed-dependent rate with linear interpolation, crossfaded by
// the revs, levels and revs gliding across each buffer.
#include "platform/EngineSound.h"

#include <algorithm>

namespace korvane {

namespace {

constexpr int64_t kUnit = 65536;

// The slow loop (recorded at idle) is read faster as the engine picks up, up to 1.625 times; the fast one
// (recorded at full revs) is read from 0.75 times at idle to as recorded at full revs.
int64_t slowStep(int32_t revs) { return kUnit + revs * 40; }
int64_t fastStep(int32_t revs) { return kUnit * 3 / 4 + revs * 16; }

// The loop's sample at 16.16 position `at` (within the loop), between its neighbours.
int32_t loopSample(const std::vector<int16_t>& loop, int64_t at) {
    const size_t index = static_cast<size_t>(at >> 16);
    const int32_t a = loop[index];
    const int32_t b = loop[index + 1 < loop.size() ? index + 1 : 0];
    return a + static_cast<int32_t>(((b - a) * (at & 0xFFFF)) >> 16);
}

int64_t advance(int64_t at, int64_t step, size_t length) {
    const int64_t end = static_cast<int64_t>(length) << 16;
    at += step;
    return at >= end ? at - end : at;
}

}  // namespace

void EngineSound::setLoops(std::vector<int16_t> slow, std::vector<int16_t> fast) {
    m_slow = std::move(slow);
    m_fast = std::move(fast);
}

EngineSound::Voice* EngineSound::voiceFor(uintptr_t id) {
    for (Voice& voice : m_voices) {
        if (voice.used && voice.id == id) return &voice;
    }
    for (Voice& voice : m_voices) {
        if (!voice.used) {
            voice = Voice{};
            voice.id = id;
            voice.used = true;
            return &voice;
        }
    }
    return nullptr;
}

void EngineSound::report(const EngineState& state, int64_t now) {
    if (!hasLoops()) return;
    Voice* voice = voiceFor(state.id);
    if (voice == nullptr) return;
    const bool fresh = voice->level == 0 && voice->targetLevel == 0;
    voice->heardAt = now;
    voice->targetRevs = std::clamp(state.revs, 0, kFullRevs);
    voice->targetLevel = std::clamp(state.level, 0, kFullLevel);
    // A starting engine begins at its revs; only its level rises.
    if (fresh) voice->revs = voice->targetRevs;
}

bool EngineSound::running() const {
    return std::any_of(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.used; });
}

void EngineSound::render(int16_t* out, int32_t count, int32_t gain, int64_t now) {
    std::vector<int32_t> sum(static_cast<size_t>(count), 0);
    for (Voice& voice : m_voices) {
        if (voice.used) renderVoice(voice, sum.data(), count, now);
    }
    for (int32_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>(std::clamp((sum[i] * gain) >> 8, -32768, 32767));
}

void EngineSound::renderVoice(Voice& voice, int32_t* sum, int32_t count, int64_t now) {
    if (now - voice.heardAt > kSilentAfter) voice.targetLevel = 0;
    const int32_t fromLevel = voice.level, toLevel = voice.targetLevel;
    const int32_t fromRevs = voice.revs, toRevs = voice.targetRevs;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t level = fromLevel + (toLevel - fromLevel) * i / count;
        const int32_t revs = fromRevs + (toRevs - fromRevs) * i / count;
        const int32_t fast = revs / 4;
        const int32_t mixed = (loopSample(m_slow, voice.slowAt) * (256 - fast) + loopSample(m_fast, voice.fastAt) * fast) >> 8;
        sum[i] += (mixed * level) >> 8;
        voice.slowAt = advance(voice.slowAt, slowStep(revs), m_slow.size());
        voice.fastAt = advance(voice.fastAt, fastStep(revs), m_fast.size());
    }
    voice.level = toLevel;
    voice.revs = toRevs;
    if (voice.level == 0 && voice.targetLevel == 0) voice.used = false;
}

void EngineSound::silence() {
    for (Voice& voice : m_voices) voice = Voice{};
}

}  // namespace korvane
