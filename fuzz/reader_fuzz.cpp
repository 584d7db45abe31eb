// The shared buffered reader over arbitrary bytes: numbers, strings and byte blocks past the end.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "runtime/InputStream.h"
#include "runtime/Runtime.h"

// fuzz-max-len: 69632 (a string may be 65535 bytes long).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    if (!fuzz::storeInput("input.bin", data, size)) return 0;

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
