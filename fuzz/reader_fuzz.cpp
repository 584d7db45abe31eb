// The shared buffered reader over arbitrary bytes: numbers, strings and byte blocks past the end.
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/Host.h"
#include "runtime/InputStream.h"
#include "runtime/Runtime.h"

namespace {

class DirectoryHost : public korvane::Host {
public:
    int32_t tickCount() override { return 0; }
    void sleep(int32_t) override {}
    const char* programDirectory() override { return m_directory.c_str(); }
    void present(korvane::Vdisplay*, const uint32_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    std::string m_directory;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    static DirectoryHost directoryHost;
    static const std::string file = [] {
        char name[] = "/tmp/korvane-reader-fuzz-XXXXXX";
        directoryHost.m_directory = std::string(mkdtemp(name)) + "/";
        setHost(&directoryHost);
        return directoryHost.m_directory + "input.bin";
    }();
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, out);
    std::fclose(out);

    resetRuntime();
    setReaderStream(openResource("input.bin"));
    ByteArray block = allocByte(64);
    for (int round = 0; round < 64 && readerShortfall() < 8; ++round) {
        switch (readByte() & 3) {
            case 0: readShort(); break;
            case 1: readInt(); break;
            case 2: readString(); break;
            default: readBytes(block, readByte() & 63); break;
        }
    }
    if (readerStream() != nullptr) readerStream()->close();
    setReaderStream(nullptr);
    return 0;
}
