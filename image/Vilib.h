// A picture library: numbered pictures stored back to back over part files, decoded on first use and
// cached; its freeMemory gives decoded pixels back when an allocation fails.
#pragma once
#include <cstdint>

#include "image/Vpicture.h"
#include "runtime/InputStream.h"
#include "runtime/Memory.h"
#include "runtime/String.h"

namespace korvane {

class Vilib : public V, public LowMemoryHandler {
public:
    Vilib(Ref<Object> owner, const char* name);
    ~Vilib() override;

    virtual void close();
    virtual void dropPicture(int32_t index);
    // Draws picture `index` (nothing for an index outside 0..N-1); returns 1 when drawn, else 0.
    virtual int32_t drawPicture(int32_t index, uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t,
                                int32_t r, int32_t b, int32_t x, int32_t y, int32_t scale, int32_t depth,
                                int32_t alpha);
    int32_t freeMemory(int32_t bytes) override;
    virtual void forget(int32_t index);
    // The cached picture, decoded first if absent; null for an index outside 0..N-1.
    virtual Ref<Vpicture> getPicture(int32_t index);
    virtual int32_t indexOf(const char* name);
    virtual void load(const char* name);
    virtual void preload(int32_t from, int32_t to);
    virtual int32_t readNumber();
    virtual void dropRange(int32_t from, int32_t to);

    int32_t count() const { return m_count; }

    Ref<StringBuffer> m_path;
    Ref<String> m_name;
    Ref<InputStream> m_stream;
    int32_t m_part = 0;
    int32_t m_position = 0;
    uint8_t m_freed = 0;
    int32_t m_cursor = 0;
    ByteArray m_buffer;
    int32_t m_count = 0;
    RefArray<String> m_names;
    IntArray m_offsets;
    RefArray<Vpicture> m_cache;
    Ref<Object> m_owner;
};

}  // namespace korvane
