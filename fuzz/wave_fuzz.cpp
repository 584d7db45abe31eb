// The sound file reader over arbitrary bytes: whatever the header claims, only what the file holds is read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "platform/WaveFile.h"

// fuzz-max-len: 131072 (our longest sound, the title music, is 100 KiB).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    if (!fuzz::storeInput("input.wav", data, size)) return 0;
    const std::vector<uint8_t> samples = loadWave(fuzz::inputPath("input.wav"));
    // 16-bit data is never longer than the file's data; widened 8-bit data at most twice as long.
    const size_t dataBytes = size > 44 ? size - 44 : 0;
    if (samples.size() > 2 * dataBytes || samples.size() % 2 != 0) std::abort();
    return 0;
}
