// Resource files opened beside the program and the shared buffered reader over them.
#include "runtime/InputStream.h"

#include <cstring>
#include <string>

#include "runtime/Host.h"
#include "runtime/Runtime.h"

namespace korvane {

namespace {

// State of the one reader: position indexes the next byte of the shared buffer, fill is how many
// bytes the last refill delivered (-1 after a failed one), shortfall counts reads that got no
// byte.
struct SharedReader {
    Ref<InputStream> stream;
    int32_t position = 0;
    int32_t fill = 0;
    int32_t shortfall = 0;
};
SharedReader g_reader;
// What was wrong with the last resource that could not be opened.
std::string g_openProblem;

// The longest path the file system takes (the device allowed 260 bytes; Linux directories run deeper).
constexpr size_t kPathBytes = 4096;

// The next byte of the current stream, refilling the buffer as needed; -1 at the end.
int32_t nextByte() {
    // A fill of -1 is below any position, so every read past the end tries to refill again and
    // adds one more to shortfall.
    if (g_reader.position >= g_reader.fill) {
        g_reader.position = 0;
        ByteArray& buffer = sharedReadBuffer();
        g_reader.fill = g_reader.stream ? g_reader.stream->read(buffer, 0, buffer.length()) : -1;
        if (g_reader.fill < 0) {
            ++g_reader.shortfall;
            return -1;
        }
    }
    return sharedReadBuffer()[g_reader.position++];
}

// Past the end a byte reads as 255, so fixed-length fields still fill completely.
uint8_t nextByteOr255() {
    const int32_t b = nextByte();
    return b < 0 ? 255 : static_cast<uint8_t>(b);
}

}  // namespace

int32_t InputStream::read(ByteArray array, int32_t offset, int32_t n) {
    // offset > length - n rejects a range running past the array without computing offset + n; for
    // a 512-byte array, offset 500 and n 20 give 500 > 492 and -1.
    if (m_file == nullptr || offset < 0 || n <= 0 || offset > array.length() - n) return -1;
    const size_t got = std::fread(array.data() + offset, 1, static_cast<size_t>(n), m_file);
    // fread gives 0 both at the end and on an error, and both become -1; a short count is returned
    // as is, so callers that need n bytes loop as readFully does.
    return got == 0 ? -1 : static_cast<int32_t>(got);
}

void InputStream::close() {
    if (m_file != nullptr) std::fclose(m_file);
    // Cleared so a second close does nothing and later reads return -1.
    m_file = nullptr;
}

Ref<InputStream> openResource(const char* name) {
    if (name == nullptr) return nullptr;
    if (name[0] == '/') ++name;
    const char* directory = host().programDirectory();
    const size_t dirLength = std::strlen(directory);
    const size_t nameLength = std::strlen(name);
    // The 1 is for the terminator: a 4000-byte directory and a 96-byte name need 4097 bytes and
    // are refused.
    if (dirLength + nameLength + 1 > kPathBytes) {
        g_openProblem = "path too long";
        return nullptr;
    }
    char path[kPathBytes];
    std::memcpy(path, directory, dirLength);
    std::memcpy(path + dirLength, name, nameLength + 1);
    // The host writes the reason into g_openProblem, which reportUnopened prints later.
    std::FILE* file = host().openFile(path, g_openProblem);
    if (file == nullptr) return nullptr;
    Ref<InputStream> stream = make<InputStream>();
    stream->m_file = file;
    return stream;
}

namespace {

// The message, then the resource's full path; the reason it could not be opened after it when given.
void reportPath(const char* text, const char* name, const char* problem) {
    if (name == nullptr) name = "";
    if (name[0] == '/') ++name;
    Ref<StringBuffer> line = make<StringBuffer>();
    line->appendText(text);
    line->appendText(host().programDirectory());
    line->appendText(name);
    if (problem != nullptr) {
        line->appendText(": ");
        line->appendText(problem);
    }
    printLine(line->chars());
}

}  // namespace

void reportResource(const char* text, const char* name) { reportPath(text, name, nullptr); }

// Uses the reason stored by the latest open that failed.
void reportUnopened(const char* text, const char* name) { reportPath(text, name, g_openProblem.c_str()); }

Ref<InputStream> openResource(const String* name) { return openResource(name != nullptr ? name->m_chars : nullptr); }

bool readFully(InputStream* stream, ByteArray array, int32_t offset, int32_t n) {
    // A single read may deliver fewer bytes than asked, so it repeats until n reach the array or
    // the stream ends.
    while (n > 0) {
        const int32_t got = stream->read(array, offset, n);
        if (got < 0) return false;
        offset += got;
        n -= got;
    }
    return true;
}

void setReaderStream(Ref<InputStream> stream) {
    // Position and fill return to 0 so the next read refills from the new stream; shortfall
    // restarts its count.
    g_reader.stream = std::move(stream);
    g_reader.position = 0;
    g_reader.fill = 0;
    g_reader.shortfall = 0;
}

InputStream* readerStream() { return g_reader.stream.get(); }

int32_t readByte() { return nextByte(); }

int32_t readShort() {
    const int32_t high = readByte();
    // Big-endian: bytes 0x01 0x02 give 258.
    return high * 256 + readByte();
}

int32_t readInt() {
    uint32_t v = 0;
    // Most significant byte first: 00 00 01 00 gives 256.
    for (int i = 0; i < 4; ++i) v = (v << 8) + static_cast<uint32_t>(readByte());
    return static_cast<int32_t>(v);
}

void readBytes(ByteArray array, int32_t n) {
    // Clipped so it never writes past the array.
    if (n > array.length()) n = array.length();
    for (int32_t i = 0; i < n; ++i) array[i] = nextByteOr255();
}

Ref<String> readString() {
    const int32_t n = readShort();
    // Length 0 returns null before the shared text buffer is touched.
    if (n == 0) return nullptr;
    StringBuffer* text = sharedTextBuffer();
    text->clear();
    for (int32_t i = 0; i < n; ++i) text->appendChar(static_cast<char>(nextByteOr255()));
    return text->toString();
}

int32_t readerShortfall() { return g_reader.shortfall; }

}  // namespace korvane
