// Resource files beside the program, and the shared buffered big-endian reader over one stream.
#pragma once
#include <cstdint>
#include <cstdio>

#include "runtime/Array.h"
#include "runtime/String.h"

namespace korvane {

class InputStream : public Object {
public:
    // Does not close the file: users close the stream before they release it.
    ~InputStream() override = default;

    // Up to n bytes into array[offset..]; the count read, or -1 when closed or at the end.
    int32_t read(ByteArray array, int32_t offset, int32_t n);
    void close();
    bool isOpen() const { return m_file != nullptr; }

    std::FILE* m_file = nullptr;
};

// Opens a file of the program directory ("f10.bin" and "/f10.bin" are the same); null when it cannot.
Ref<InputStream> openResource(const String* name);
Ref<InputStream> openResource(const char* name);

// One diagnostic line: the text, then the file the resource name stands for, with its directory.
void reportResource(const char* text, const char* name);
// The same, followed by what was wrong when the resource last failed to open ("missing", "empty", "a
// directory, not a file", ...).
void reportUnopened(const char* text, const char* name);

// Reads n bytes in full into array[offset..]; false when the stream ended first.
bool readFully(InputStream* stream, ByteArray array, int32_t offset, int32_t n);

// The shared buffered reader: one stream at a time through one 512-byte buffer.
void setReaderStream(Ref<InputStream> stream);
InputStream* readerStream();
int32_t readByte();
int32_t readShort();
int32_t readInt();
// Stores n bytes from index 0; bytes past the end read as 255.
void readBytes(ByteArray array, int32_t n);
// A length-prefixed text; null for length 0.
Ref<String> readString();
// Number of bytes the reader failed to deliver since setReaderStream (readers use it to spot truncation).
int32_t readerShortfall();

// Longest base-128 number a file may hold: five groups of seven bits cover 32 bits.
constexpr int32_t kMaxBase128Bytes = 5;

// One unsigned base-128 number (seven bits a byte, most significant group first, bit 7 set on all but the
// last) from `nextByte`, which returns a byte or -1 at the end. -1 when the file ends, the number overflows
// 31 bits or runs past five bytes, so a damaged file can neither wrap a count nor keep the reader going.
template <typename NextByte>
int32_t readBase128(NextByte&& nextByte) {
    int32_t value = 0;
    for (int32_t i = 0; i < kMaxBase128Bytes; ++i) {
        const int32_t next = nextByte();
        if (next < 0 || value > (INT32_MAX >> 7)) return -1;
        value = (value << 7) | (next & 0x7F);
        if ((next & 0x80) == 0) return value;
    }
    return -1;
}

}  // namespace korvane
