// The picture library: the header, records read across part files, decoding and the eviction clock.
#include "image/Vilib.h"

#include <algorithm>
#include <cstring>

#include "image/JpegDecoder.h"
#include "image/PictureCodec.h"
#include "runtime/Host.h"

namespace korvane {

namespace {

constexpr int32_t kPartShift = 15;
// Limits that no library of ours comes near; anything beyond them is a damaged file.
constexpr int32_t kMaxPictures = 1 << 16;
constexpr int32_t kMaxBuffer = 1 << 22;
constexpr int32_t kMaxPixels = 1 << 22;
constexpr int32_t kMaxHotSpot = 0x7FFF;

int32_t minimum(int32_t a, int32_t b) { return a < b ? a : b; }

bool validSize(int32_t width, int32_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPixels;
}

}  // namespace

Vilib::Vilib(Ref<Object> owner, const char* name)
    : m_path(make<StringBuffer>()), m_owner(std::move(owner)), m_byte(allocByte(1)) {
    setLowMemoryHandler(this);
    load(name);
}

Vilib::~Vilib() {
    if (lowMemoryHandler() == this) setLowMemoryHandler(nullptr);
    close();
}

void Vilib::close() {
    if (m_stream) m_stream->close();
    m_stream = nullptr;
}

void Vilib::dropPicture(int32_t index) {
    if (!inRange(index) || !m_cache[index]) return;
    deleteInt(m_cache[index]->m_pixels);
    m_cache[index] = nullptr;
}

int32_t Vilib::drawPicture(int32_t index, uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t,
                           int32_t r, int32_t b, int32_t x, int32_t y, int32_t scale, int32_t depth, int32_t alpha) {
    Ref<Vpicture> picture = getPicture(index);
    if (!picture) return 0;
    picture->blit(pixels, stride, rows, l, t, r, b, x, y, scale, depth, alpha);
    return 1;
}

// Second-chance clock from m_cursor. Reports success as soon as anything was given back, so the
// allocator retries even when the pictures held less than it asked for.
int32_t Vilib::freeMemory(int32_t bytes) {
    m_freed = 1;
    const int32_t n = m_cache.length();
    if (n == 0) return 0;
    int32_t i = m_cursor >= 0 && m_cursor < n ? m_cursor : 0;
    bool freed = false;
    for (int32_t visit = 0; visit < 2 * n; ++visit, i = i + 1 == n ? 0 : i + 1) {
        Vpicture* picture = m_cache[i];
        if (i == 0 || picture == nullptr) continue;
        if (picture->m_used) {
            picture->m_used = 0;
            continue;
        }
        if (picture->m_pixels.empty()) continue;
        bytes -= 4 * picture->m_pixels.length();
        deleteInt(picture->m_pixels);
        m_cache[i] = nullptr;
        freed = true;
        if (bytes < 1) {
            m_cursor = i;
            return 1;
        }
    }
    m_cursor = i;
    return freed ? 1 : 0;
}

void Vilib::forget(int32_t index) {
    if (inRange(index)) m_cache[index] = nullptr;
}

Ref<Vpicture> Vilib::getPicture(int32_t index) {
    if (!inRange(index)) return nullptr;
    if (!m_cache[index]) {
        Ref<Vpicture> decoded = decodePicture(index);
        m_cache[index] = decoded;
    }
    Ref<Vpicture> picture = m_cache[index];
    picture->m_used = 1;
    return picture;
}

int32_t Vilib::indexOf(const char* name) {
    if (name == nullptr) return -1;
    for (int32_t i = 0; i < m_count; ++i) {
        if (std::strcmp(m_names[i]->chars(), name) == 0) return i;
    }
    return -1;
}

void Vilib::load(const char* name) {
    clear();
    if (name == nullptr) return;
    m_name = String::copyOf(name, static_cast<int32_t>(std::strlen(name)));
    m_position = 0;
    openPart(0);
    if (!m_stream) return;
    if (!readHeader()) {
        reportResource("Damaged picture library ", m_path->chars());
        clear();
        return;
    }
    if (m_count > 0) m_cache[0] = decodePicture(0);
}

void Vilib::preload(int32_t from, int32_t to) {
    for (int32_t i = from < 0 ? 0 : from; i <= to && i < m_count && !m_freed; ++i) getPicture(i);
}

// A base-128 number; -1 when the stream ends inside it or it does not fit 31 bits.
int32_t Vilib::readNumber() {
    return readBase128([this] { return readByte(); });
}

void Vilib::dropRange(int32_t from, int32_t to) {
    for (int32_t i = from < 0 ? 0 : from; i <= to && i < m_count; ++i) dropPicture(i);
}

void Vilib::agePicture(int32_t index) {
    if (!inRange(index) || !m_cache[index]) return;
    m_cache[index]->m_used = 0;
    m_cursor = index;
}

void Vilib::openPart(int32_t part) {
    close();
    m_path->clear();
    m_path->appendChar('/');
    m_path->appendText(m_name->chars());
    m_path->append(part);
    m_path->appendText(".bin");
    m_stream = openResource(m_path->chars());
    m_part = part;
    m_position = part << kPartShift;
    const uint64_t bit = part < 64 ? uint64_t{1} << part : 0;
    if (!m_stream && (bit == 0 || (m_unopenedParts & bit) == 0)) {
        m_unopenedParts |= bit;
        reportUnopened("Could not open ", m_path->chars());
    }
}

// Going back opens the part again; going forward reads and discards (into the buffer behind the
// shared JPEG headers). False when the part ends before the position.
bool Vilib::seekTo(int32_t position) {
    if (position < 0) return false;
    if (!m_stream || m_part != position >> kPartShift || position < m_position) openPart(position >> kPartShift);
    const bool useBuffer = m_buffer.length() > kSharedJpegHeader;
    ByteArray& scratch = useBuffer ? m_buffer : m_byte;
    const int32_t offset = useBuffer ? kSharedJpegHeader : 0;
    while (m_position < position) {
        if (!m_stream) return false;
        const int32_t got = m_stream->read(scratch, offset, minimum(scratch.length() - offset, position - m_position));
        if (got < 0) return false;
        m_position += got;
    }
    return true;
}

// Reads up to n bytes at m_position into array[offset..], moving to the next part file at each part's
// end (a part file longer than a part is not read past it). Returns the count read.
int32_t Vilib::readRaw(ByteArray& array, int32_t offset, int32_t n) {
    int32_t done = 0;
    while (done < n) {
        if ((!m_stream || m_part != m_position >> kPartShift) && !seekTo(m_position)) break;
        if (!m_stream) break;
        const int64_t partEnd = static_cast<int64_t>(m_part + 1) << kPartShift;
        const auto want = static_cast<int32_t>(partEnd - m_position < n - done ? partEnd - m_position : n - done);
        const int32_t got = m_stream->read(array, offset + done, want);
        if (got < 0) break;
        done += got;
        m_position += got;
    }
    return done;
}

int32_t Vilib::readByte() { return readRaw(m_byte, 0, 1) == 1 ? m_byte[0] : -1; }

bool Vilib::readHeader() {
    const int32_t count = readNumber();
    const int32_t bufferSize = readNumber();
    if (count < 0 || count > kMaxPictures || bufferSize < 0 || bufferSize > kMaxBuffer) return false;
    m_cache = allocRefs<Vpicture>(count);
    m_names = allocRefs<String>(count);
    m_offsets = allocInt(count + 1);
    if (bufferSize > 0) m_buffer = allocByte(bufferSize);
    int64_t end = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!readEntry(i, end)) return false;
    }
    if (end + m_position > 0x7FFFFFFF) return false;
    m_offsets[0] = m_position;
    for (int32_t i = 1; i <= count; ++i) m_offsets[i] += m_offsets[i - 1];
    m_count = count;
    return true;
}

// One header entry: the record's size (summed into `end`), then its name.
bool Vilib::readEntry(int32_t index, int64_t& end) {
    const int32_t size = readNumber();
    const int32_t length = readByte();
    if (size < 0 || length < 0) return false;
    char name[256];
    for (int32_t j = 0; j < length; ++j) {
        const int32_t c = readByte();
        if (c < 0) return false;
        name[j] = static_cast<char>(c);
    }
    m_names[index] = String::copyOf(name, length);
    m_offsets[index + 1] = size;
    end += size;
    return end <= 0x7FFFFFFF;
}

// A picture that cannot be decoded comes out empty (0 x 0, no pixels) and stays cached as such.
Ref<Vpicture> Vilib::decodePicture(int32_t index) {
    Ref<Vpicture> picture = make<Vpicture>();
    if (!decodeRecord(index, picture)) {
        deleteInt(picture->m_pixels);
        picture->m_width = picture->m_height = 0;
        picture->m_opaque = 0;
        reportUndecoded(index);
    }
    return picture;
}

// Named by the part files its record lies in.
void Vilib::reportUndecoded(int32_t index) {
    const int32_t first = m_offsets[index] >> kPartShift;
    const int32_t last = std::max(m_offsets[index + 1] - 1, m_offsets[index]) >> kPartShift;
    Ref<StringBuffer> line = make<StringBuffer>();
    line->appendText("Picture ");
    line->append(index);
    line->appendText(" of ");
    line->appendText(m_name->chars());
    line->appendText(" could not be decoded: ");
    // A damaged index can claim thousands of parts: past three, the first and the last name the span.
    const bool span = last - first > 2;
    for (int32_t part = first; part <= last; part = span && part == first ? last : part + 1) {
        if (part > first) line->appendText(span ? " to " : part < last ? ", " : " and ");
        appendPartPath(line, part);
    }
    printLine(line->chars());
}

void Vilib::appendPartPath(StringBuffer* line, int32_t part) const {
    line->appendText(host().programDirectory());
    line->appendText(m_name->chars());
    line->append(part);
    line->appendText(".bin");
}

bool Vilib::decodeRecord(int32_t index, Vpicture* picture) {
    if (!seekTo(m_offsets[index])) return false;
    const int32_t type = readNumber();
    const int32_t width = readNumber();
    const int32_t height = readNumber();
    const int32_t hotX = readNumber();
    const int32_t hotY = readNumber();
    const int32_t alphaLength = type == 'j' ? readNumber() : 0;
    if ((type != 'j' && type != 'r' && type != 'o') || !validSize(width, height) || hotX < 0 || hotY < 0 ||
        hotX > kMaxHotSpot || hotY > kMaxHotSpot || alphaLength < 0) {
        return false;
    }
    const int32_t n = m_offsets[index + 1] - m_position;
    // Record 0's data goes to the front of the buffer, so its JPEG headers stay there for the others.
    const int32_t at = index == 0 ? 0 : kSharedJpegHeader;
    if (n < alphaLength || static_cast<int64_t>(at) + n > m_buffer.length()) return false;
    if (type == 'j' && m_buffer.length() < kSharedJpegHeader) return false;
    if (readRaw(m_buffer, at, n) != n) return false;
    picture->m_type = static_cast<uint8_t>(type == 'o' ? 'r' : type);
    picture->m_width = static_cast<int16_t>(width);
    picture->m_height = static_cast<int16_t>(height);
    picture->m_hotX = static_cast<int16_t>(hotX);
    picture->m_hotY = static_cast<int16_t>(hotY);
    picture->m_opaque = type == 'o' || (type == 'j' && alphaLength == 0) ? 1 : 0;
    picture->m_pixels = allocInt(width * height);
    if (type != 'j') {
        decodeRunLength(m_buffer.data() + at, n, reinterpret_cast<uint32_t*>(picture->m_pixels.data()),
                        width * height);
        return true;
    }
    return decodeJpeg(picture, at + n - alphaLength, alphaLength);
}

// The JPEG stream is the shared headers, sized for this picture, and the record's data; its alpha mask follows.
bool Vilib::decodeJpeg(Vpicture* picture, int32_t streamEnd, int32_t alphaLength) {
    const int32_t width = picture->m_width;
    const int32_t height = picture->m_height;
    auto* pixels = reinterpret_cast<uint32_t*>(picture->m_pixels.data());
    uint8_t* headers = m_buffer.data();
    headers[kJpegSizeOffset] = static_cast<uint8_t>(height >> 8);
    headers[kJpegSizeOffset + 1] = static_cast<uint8_t>(height);
    headers[kJpegSizeOffset + 2] = static_cast<uint8_t>(width >> 8);
    headers[kJpegSizeOffset + 3] = static_cast<uint8_t>(width);
    if (!jpegDecode(m_buffer.data(), streamEnd, width, height, pixels)) return false;
    if (alphaLength > 0) applyAlphaMask(m_buffer.data() + streamEnd, alphaLength, pixels, width * height);
    return true;
}

void Vilib::clear() {
    m_count = 0;
    m_cache = {};
    m_names = {};
    m_offsets = {};
    m_buffer = {};
}

}  // namespace korvane
