// Fuzz target for the picture library reader: the input is the library stream, split into part files of
// 32768 bytes; every picture is then fetched and drawn in two modes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "image/Vilib.h"
#include "runtime/Host.h"
#include "runtime/Runtime.h"

namespace {

constexpr size_t kPartSize = 32768;
constexpr int32_t kSide = 48;

class DirectoryHost : public korvane::Host {
public:
    int32_t tickCount() override { return 0; }
    void sleep(int32_t) override {}
    const char* programDirectory() override { return m_directory.c_str(); }
    void present(korvane::Vdisplay*, const uint32_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    std::string m_directory;
};

void writeParts(const std::string& directory, const uint8_t* data, size_t size) {
    const size_t parts = size == 0 ? 1 : (size + kPartSize - 1) / kPartSize;
    for (size_t k = 0; k < parts + 1; ++k) {
        const std::string path = directory + "lib" + std::to_string(k) + ".bin";
        if (k == parts) {
            std::remove(path.c_str());  // a longer earlier input's part
            break;
        }
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (out == nullptr) return;
        const size_t n = size - k * kPartSize < kPartSize ? size - k * kPartSize : kPartSize;
        std::fwrite(data + k * kPartSize, 1, n, out);
        std::fclose(out);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    static DirectoryHost directoryHost;
    static const bool ready = [] {
        char name[] = "/tmp/korvane-picturelib-fuzz-XXXXXX";
        directoryHost.m_directory = std::string(mkdtemp(name)) + "/";
        setHost(&directoryHost);
        return true;
    }();
    (void)ready;
    writeParts(directoryHost.m_directory, data, size);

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
