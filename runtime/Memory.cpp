// The allocator: zero-filled blocks, retried after the low-memory handler gives memory back.
#include "runtime/Memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "runtime/Diagnostic.h"

namespace korvane {

namespace {
LowMemoryHandler* g_lowMemory = nullptr;
}

void setLowMemoryHandler(LowMemoryHandler* handler) { g_lowMemory = handler; }
LowMemoryHandler* lowMemoryHandler() { return g_lowMemory; }

void* allocate(size_t size) {
    // A zero-byte request becomes one byte, so a non-null result always means success.
    if (size == 0) size = 1;
    void* block = std::malloc(size);
    while (block == nullptr) {
        // The handler takes an int32_t, so larger requests ask for INT32_MAX bytes.
        const int32_t ask = size > static_cast<size_t>(std::numeric_limits<int32_t>::max())
                                ? std::numeric_limits<int32_t>::max()
                                : static_cast<int32_t>(size);
        // Retries only while a handler exists and reports it freed something; a 0 from it ends the
        // loop with null.
        if (g_lowMemory == nullptr || g_lowMemory->freeMemory(ask) == 0) return nullptr;
        block = std::malloc(size);
    }
    // Zero-filled on every path, which Object relies on through operator new.
    std::memset(block, 0, size);
    return block;
}

void* allocateOrStop(size_t size) {
    void* block = allocate(size);
    if (block == nullptr) {
        report("out of memory (%zu bytes)", size);
        // _Exit ends the process without running atexit handlers or static destructors.
        std::_Exit(1);
    }
    return block;
}

void release(void* block) { std::free(block); }

}  // namespace korvane
