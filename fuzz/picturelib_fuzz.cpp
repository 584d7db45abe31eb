// Fuzz target for the picture library reader: the input is the library stream, split into part files of
// 32768 bytes; every picture is then fetched and drawn in two modes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "image/Vilib.h"
#include "runtime/Runtime.h"

namespace {

constexpr size_t kPartSize = 32768;
constexpr int32_t kSide = 48;

void writeParts(const uint8_t* data, size_t size) {
    const size_t parts = size == 0 ? 1 : (size + kPartSize - 1) / kPartSize;
    for (size_t k = 0; k < parts + 1; ++k) {
        const std::string name = "lib" + std::to_string(k) + ".bin";
        if (k == parts) {
            korvane::fuzz::removeInput(name);  // a longer earlier input's part
            break;
        }
        const size_t n = size - k * kPartSize < kPartSize ? size - k * kPartSize : kPartSize;
        if (!korvane::fuzz::storeInput(name, data + k * kPartSize, n)) return;
    }
}

}  // namespace

// fuzz-max-len: 98304 (three part files, so pictures cross part boundaries).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    writeParts(data, size);

    resetRuntime();
    std::vector<uint32_t> frame(kSide * kSide, 0xFF000000u);
    {
        Ref<Vilib> library = make<Vilib>(nullptr, "lib");
        const int32_t count = library->count() < 64 ? library->count() : 64;
        for (int32_t i = -1; i <= count; ++i) {
            library->drawPicture(i, frame.data(), kSide, kSide, 0, 0, kSide, kSide, 0x4000, 0x8000, 0x8000, 10, 0x8000);
            library->drawPicture(i, frame.data(), kSide, kSide, 2, 3, kSide - 1, kSide - 2, -0x30000, 0x2000, 0x5000, 300,
                                 0x3000);
        }
        library->indexOf("a");
        library->freeMemory(1 << 20);
        library->preload(0, count);
        library->dropRange(0, 2);
        library->getPicture(count - 1);
    }
    return 0;
}
