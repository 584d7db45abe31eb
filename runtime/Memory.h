// Zero-filled allocation with a low-memory handler that can give memory back before we give up.
#pragma once
#include <cstddef>
#include <cstdint>

namespace korvane {

// Whoever caches memory that can be rebuilt (the picture library) registers itself here.
class LowMemoryHandler {
public:
    // Gives back at least `size` bytes if it can; returns 0 when nothing more could be freed.
    virtual int32_t freeMemory(int32_t size) = 0;

protected:
    ~LowMemoryHandler() = default;
};

void setLowMemoryHandler(LowMemoryHandler* handler);
LowMemoryHandler* lowMemoryHandler();

// A zero-filled block of `size` bytes, or null once the low-memory handler has given up.
void* allocate(size_t size);

// As allocate, but a final failure stops the program with a one-line message: callers assume success.
void* allocateOrStop(size_t size);

void release(void* block);

}  // namespace korvane
