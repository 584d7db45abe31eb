// When each sound the game asked for was heard: the run's --sound-log gives the ms of every request, and
// the sound is found in the run's --audio-out WAV where its first 50 ms match the output best (a
// normalised correlation, so other sounds playing under it and the mixer's levels do not hide it).
// Usage: korvane_sound_latency AUDIO.wav SOUND_LOG DATA_DIR [LIMIT_MS [NAME...]]
// Prints each request and the distribution; with a limit, fails when a request (of the named sounds, or
// of every sound) is heard later than LIMIT_MS or cannot be found.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/WaveFile.h"

namespace {

constexpr int32_t kPerMs = 8;
constexpr int32_t kMatchSamples = 50 * kPerMs;
constexpr int32_t kSearchSamples = 500 * kPerMs;
constexpr double kFound = 0.6;

std::vector<double> samplesOf(const std::vector<uint8_t>& bytes) {
    std::vector<double> out(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return out;
}

// The correlation of the output from `at` with the sound's start, normalised to 1 for a perfect match.
double match(const std::vector<double>& output, size_t at, const std::vector<double>& sound) {
    double cross = 0, outEnergy = 0, soundEnergy = 0;
    for (int32_t i = 0; i < kMatchSamples; ++i) {
        const double o = at + i < output.size() ? output[at + i] : 0.0;
        const double s = static_cast<size_t>(i) < sound.size() ? sound[i] : 0.0;
        cross += o * s;
        outEnergy += o * o;
        soundEnergy += s * s;
    }
    return outEnergy > 0 && soundEnergy > 0 ? cross / std::sqrt(outEnergy * soundEnergy) : 0.0;
}

struct Heard {
    int64_t requestMs;
    std::string name;
    double latencyMs;  // < 0: not found
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::printf("usage: korvane_sound_latency AUDIO.wav SOUND_LOG DATA_DIR [LIMIT_MS [NAME...]]\n");
        return 2;
    }
    const std::vector<double> output = samplesOf(korvane::loadWave(argv[1]));
    const double limit = argc > 4 ? std::atof(argv[4]) : -1.0;
    const std::set<std::string> checked(argv + std::min(argc, 5), argv + argc);
    std::map<std::string, std::vector<double>> sounds;
    std::ifstream log(argv[2]);
    std::string line;
    std::vector<Heard> heard;
    while (std::getline(log, line)) {
        long long ms = 0;
        char name[64] = {};
        if (std::sscanf(line.c_str(), "ms=%lld sound=%63s", &ms, name) != 2) continue;
        auto& sound = sounds[name];
        if (sound.empty()) sound = samplesOf(korvane::loadWave(std::string(argv[3]) + "/" + name + ".wav"));
        const size_t from = static_cast<size_t>(ms * kPerMs);
        double best = 0;
        int32_t bestAt = -1;
        for (int32_t d = 0; d < kSearchSamples && from + d < output.size(); ++d) {
            const double m = match(output, from + d, sound);
            if (m > best) best = m, bestAt = d;
        }
        heard.push_back({ms, name, best >= kFound ? bestAt / static_cast<double>(kPerMs) : -1.0});
    }
    std::vector<double> latencies;
    bool late = false;
    for (const Heard& h : heard) {
        const bool mine = checked.empty() || checked.count(h.name) != 0;
        std::printf("%8lld ms %-9s %s\n", static_cast<long long>(h.requestMs), h.name.c_str(),
                    h.latencyMs < 0 ? "not found" : (std::to_string(h.latencyMs) + " ms").c_str());
        if (h.latencyMs >= 0) latencies.push_back(h.latencyMs);
        if (mine && limit >= 0 && (h.latencyMs < 0 || h.latencyMs > limit)) {
            std::printf("FAIL: %s asked for at %lld ms is %s\n", h.name.c_str(), static_cast<long long>(h.requestMs),
                        h.latencyMs < 0 ? "not heard" : "heard too late");
            late = true;
        }
    }
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        const auto at = [&](double q) { return latencies[static_cast<size_t>(q * (latencies.size() - 1))]; };
        std::printf("%zu requests, %zu found: latency min %.1f, median %.1f, 90%% %.1f, max %.1f ms\n", heard.size(),
                    latencies.size(), latencies.front(), at(0.5), at(0.9), latencies.back());
    }
    return late ? 1 : 0;
}
