// The engines' running sound: for each engine that reports itself, a slow and a fast loop of our own
// synthesis played together, crossfaded and pitched by the engine's speed, at a level the game gives (its
// load and its distance). Level and pitch glide across each buffer, so engines start, change and stop
// without clicks; one that stops reporting fades out. Integer arithmetic, so a run's sound is repeatable.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

// The two loop files' paths; each loop is a whole number of the engine's firings, so it joins on itself.
struct EngineLoops {
    std::string slow;
    std::string fast;
};

// What an engine reports, once a frame while it runs.
struct EngineState {
    // Which engine (any number that stays the same while it runs).
    uintptr_t id = 0;
    // 0 at idle to 1024 at full speed.
    int32_t revs = 0;
    // 0 silent to 256 full level.
    int32_t level = 0;
};

class EngineSound {
public:
    static constexpr int32_t kVoices = 6;
    static constexpr int32_t kFullLevel = 256;
    static constexpr int32_t kFullRevs = 1024;
    // An engine not heard from for this long (200 ms) fades out, as when its tank is gone.
    static constexpr int64_t kSilentAfter = 1600;

    bool hasLoops() const { return !m_slow.empty() && !m_fast.empty(); }
    // The loops as 16-bit samples; an empty loop leaves the engines silent.
    void setLoops(std::vector<int16_t> slow, std::vector<int16_t> fast);
    // The engine's new state at sample `now` of the mix; an engine the voices have no room for is not heard.
    void report(const EngineState& state, int64_t now);
    // Whether any engine is still to be heard.
    bool running() const;
    // The engines' next `count` samples, at `gain` (256 = as made), into `out` (0 where none runs), from
    // sample `now` of the mix on.
    void render(int16_t* out, int32_t count, int32_t gain, int64_t now);
    // Forgets every engine (the loops stay).
    void silence();

private:
    struct Voice {
        uintptr_t id = 0;
        bool used = false;
        int64_t heardAt = 0;
        int32_t revs = 0;
        int32_t targetRevs = 0;
        int32_t level = 0;
        int32_t targetLevel = 0;
        // Positions in the loops, 16.16 samples.
        int64_t slowAt = 0;
        int64_t fastAt = 0;
    };

    Voice* voiceFor(uintptr_t id);
    void renderVoice(Voice& voice, int32_t* sum, int32_t count, int64_t now);

    std::vector<int16_t> m_slow;
    std::vector<int16_t> m_fast;
    std::array<Voice, kVoices> m_voices{};
};

}  // namespace korvane
