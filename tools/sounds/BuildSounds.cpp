// Writes the game's sounds into the data directory as 8000 Hz mono 16-bit WAV files and reads each back
// through the game's own loader; reports the length and levels of each.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/WaveFile.h"
#include "tools/common/Files.h"
#include "tools/sounds/Sounds.h"

namespace {

using namespace korvane;

// The canonical 44-byte header, then the samples.
std::vector<uint8_t> waveFile(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes = waveHeader(static_cast<uint32_t>(samples.size() * 2));
    for (int16_t s : samples) putSample(bytes, s);
    return bytes;
}

double decibels(double level) { return level > 0 ? 20.0 * std::log10(level) : -120.0; }

// Peak and RMS in dB below full scale; false when the sound clips or starts or ends with a jump (for a
// loop: when its end does not join its start).
bool describe(const char* name, const std::vector<int16_t>& samples, bool loop) {
    double peak = 0, sum = 0;
    for (int16_t s : samples) {
        peak = std::max(peak, std::abs(s) / 32768.0);
        sum += (s / 32768.0) * (s / 32768.0);
    }
    const double rms = std::sqrt(sum / std::max<size_t>(samples.size(), 1));
    std::printf("  %-9s %5.2f s  peak %6.1f dB  rms %6.1f dB\n", name, samples.size() / 8000.0, decibels(peak),
                decibels(rms));
    if (samples.empty()) return false;
    const bool clean = loop ? std::abs(samples.front() - samples.back()) < 2048
                            : std::abs(samples.front()) < 64 && std::abs(samples.back()) < 64;
    return clean && peak < 0.99;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: korvane_soundbuilder DATA_DIR\n");
        return 2;
    }
    const std::string directory = std::string(argv[1]) + "/";
    int32_t count = 0;
    const sounds::SoundRecipe* recipes = sounds::soundRecipes(count);
    std::printf("sounds:\n");
    for (int32_t i = 0; i < count; ++i) {
        const std::vector<int16_t> samples = sounds::quantise(recipes[i].make());
        const std::string path = directory + recipes[i].name + ".wav";
        const std::vector<uint8_t> file = waveFile(samples);
        if (!tools::writeBytes(path, file)) {
            std::printf("korvane_soundbuilder: cannot write %s\n", path.c_str());
            return 1;
        }
        if (loadWave(path) != std::vector<uint8_t>(file.begin() + 44, file.end())) {
            std::printf("korvane_soundbuilder: %s does not read back as written\n", path.c_str());
            return 1;
        }
        if (!describe(recipes[i].name, samples, recipes[i].loop)) {
            std::printf("korvane_soundbuilder: %s clips or clicks at an end\n", recipes[i].name);
            return 1;
        }
    }
    return 0;
}
