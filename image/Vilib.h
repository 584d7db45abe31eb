// A picture library: numbered pictures stored back to back over part files, decoded on first use and
// cached; while it lives, it is the low-memory handler that gives decoded pixels back.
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
    // Makes a decoded picture the first candidate of the next eviction scan (a node ageing its picture).
    virtual void agePicture(int32_t index);

    int32_t count() const { return m_count; }

    Ref<StringBuffer> m_path;
    Ref<String> m_name;
    Ref<InputStream> m_stream;
    int32_t m_part = 0;
    // Parts (the first 64) already named as unreadable: each is named once, not at every picture in it.
    uint64_t m_unopenedParts = 0;
    int32_t m_position = 0;
    uint8_t m_freed = 0;
    int32_t m_cursor = 0;
    ByteArray m_buffer;
    int32_t m_count = 0;
    RefArray<String> m_names;
    IntArray m_offsets;
    RefArray<Vpicture> m_cache;
    Ref<Object> m_owner;

private:
    void openPart(int32_t part);
    // One line naming the picture that could not be decoded and the part files it lies in.
    void reportUndecoded(int32_t index);
    void appendPartPath(StringBuffer* line, int32_t part) const;
    bool seekTo(int32_t position);
    int32_t readRaw(ByteArray& array, int32_t offset, int32_t n);
    int32_t readByte();
    bool readHeader();
    bool readEntry(int32_t index, int64_t& end);
    Ref<Vpicture> decodePicture(int32_t index);
    bool decodeRecord(int32_t index, Vpicture* picture);
    bool decodeJpeg(Vpicture* picture, int32_t streamEnd, int32_t alphaLength);
    void clear();
    bool inRange(int32_t index) const { return index >= 0 && index < m_count; }

    ByteArray m_byte;  // one-byte scratch for number and name bytes
};

}  // namespace korvane
