// The emulated screen: the raw copy with its placement on plain and turned screens, the bitmap path, and
// the picture a person sees, with its hash.
#include "platform/Screen.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "runtime/Lanes.h"

namespace korvane {

namespace {

// Where window pixels land in the device memory. Each device coordinate follows one window coordinate
// (turned or not), so the byte offset is linear in (wx, wy) and the pixels that stay on the memory form
// a rectangle: both are decided once per painted rectangle, not per pixel.
struct DeviceMap {
    int64_t origin = 0;  // byte offset of window pixel (0, 0), which may lie off the memory
    int64_t perX = 0;    // bytes from a window pixel to its right-hand neighbour
    int64_t perY = 0;    // bytes from a window pixel to the one below it
    Rect onMemory;       // the window pixels that land on the memory (right, bottom exclusive)
};

// The window coordinates v with 0 <= c + k * v < limit, k being 1 or -1, narrowed into [lo, hi).
void keepOnMemory(int64_t c, int32_t k, int32_t limit, int32_t& lo, int32_t& hi) {
    const int64_t from = k > 0 ? -c : c - limit + 1;
    const int64_t to = k > 0 ? int64_t{limit} - c : c + 1;
    lo = static_cast<int32_t>(std::max<int64_t>(lo, from));
    hi = static_cast<int32_t>(std::min<int64_t>(hi, to));
}

// Plain: device (wx, wy), rows yStride apart and pixels 2 bytes apart. Turned 270: device
// (Wd - 1 - wy, wx). Turned otherwise: device (wy, Hd - 1 - wx).
DeviceMap deviceMap(const RawFrameBufferInfo& info, int32_t orientation, bool turned) {
    DeviceMap map;
    map.onMemory = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    Rect& on = map.onMemory;
    if (!turned) {
        map.perX = 2;
        map.perY = info.yStride;
        keepOnMemory(0, 1, info.width, on.left, on.right);
        keepOnMemory(0, 1, info.height, on.top, on.bottom);
    } else if (orientation == kOrientation270) {
        map.origin = int64_t{info.width - 1} * info.xStride;
        map.perX = info.yStride;
        map.perY = -int64_t{info.xStride};
        keepOnMemory(info.width - 1, -1, info.width, on.top, on.bottom);
        keepOnMemory(0, 1, info.height, on.left, on.right);
    } else {
        map.origin = int64_t{info.height - 1} * info.yStride;
        map.perX = -int64_t{info.yStride};
        map.perY = info.xStride;
        keepOnMemory(0, 1, info.width, on.top, on.bottom);
        keepOnMemory(info.height - 1, -1, info.height, on.left, on.right);
    }
    return map;
}

// Row-by-row access works on 16-bit pointers when every position in the memory is 2-byte aligned.
bool alignedMemory(const RawFrameBufferInfo& info) {
    return ((reinterpret_cast<uintptr_t>(info.frame) | static_cast<uint32_t>(info.xStride) |
             static_cast<uint32_t>(info.yStride)) & 1) == 0;
}

// The device is in the frame's orientation when its width matches the frame's, unless the platform says
// it is turned (a square screen keeps its width when turned).
bool isTurned(const RawFrameBufferInfo& info, int32_t orientation, int32_t frameWidth) {
    return info.width != frameWidth || orientation != kOrientation0;
}

// One row of pixels to 5-6-5 in consecutive 16-bit places, eight or four at a time in vector lanes.
inline void convertRow(const uint32_t* source, uint16_t* target, int32_t count) {
    int32_t i = 0;
    for (; i + 8 <= count; i += 8)
        storeLowHalves8(target + i, rgb565Bits(loadPixels4(source + i)), rgb565Bits(loadPixels4(source + i + 4)));
    if (i + 4 <= count) {
        storeLowHalves4(target + i, rgb565Bits(loadPixels4(source + i)));
        i += 4;
    }
    for (; i < count; ++i) target[i] = toRgb565(source[i]);
}

// Eight pixels to 5-6-5 at once (in AVX2's lanes where rowsInLanes calls it).
KORVANE_LANES_CODE void convertEight(const uint32_t* source, uint16_t* target) {
    using Pixels8 = uint32_t __attribute__((vector_size(32)));
    using Words8 = uint16_t __attribute__((vector_size(16)));
    Pixels8 lanes;
    std::memcpy(&lanes, source, sizeof lanes);
    makeRgb565Bits(lanes);
    const Words8 words = __builtin_convertvector(lanes, Words8);
    std::memcpy(target, &words, sizeof words);
}

// One row of pixels to 5-6-5, `stride` 16-bit places apart in the memory (a turned screen); four at a time,
// as the loop costs about as much as the conversion.
inline void convertRow(const uint32_t* source, uint16_t* target, int32_t count, int64_t stride) {
    int32_t i = 0;
    int64_t at = 0;
    for (; i + 4 <= count; i += 4, at += 4 * stride) {
        target[at] = toRgb565(source[i]);
        target[at + stride] = toRgb565(source[i + 1]);
        target[at + 2 * stride] = toRgb565(source[i + 2]);
        target[at + 3 * stride] = toRgb565(source[i + 3]);
    }
    for (; i < count; ++i, at += stride) target[at] = toRgb565(source[i]);
}

// The part of `area` (window pixels) that lands on the memory.
Rect onMemory(const DeviceMap& map, Rect area) {
    area.left = std::max(area.left, map.onMemory.left);
    area.right = std::min(area.right, map.onMemory.right);
    area.top = std::max(area.top, map.onMemory.top);
    area.bottom = std::min(area.bottom, map.onMemory.bottom);
    return area;
}

// Calls row(wy, wx0, wx1, offset of (wx0, wy), step between neighbours in bytes) for each window row of
// `area` (window pixels) clipped to the memory.
template <class Row>
void forEachRowOnMemory(const DeviceMap& map, Rect area, Row&& row) {
    area = onMemory(map, area);
    if (area.left >= area.right) return;
    for (int32_t wy = area.top; wy < area.bottom; ++wy)
        row(wy, area.left, area.right, map.origin + area.left * map.perX + wy * map.perY, map.perX);
}

// The common case of a screen in the frame's orientation with aligned memory: rows of consecutive 16-bit
// places, walked with pointers.
void copyUnturned(const DeviceMap& map, uint8_t* memory, const uint32_t* frame, int32_t frameWidth,
                  const Rect& window, Rect area) {
    area = onMemory(map, area);
    if (area.left >= area.right || area.top >= area.bottom) return;
    const uint32_t* source = frame + static_cast<int64_t>(area.top - window.top) * frameWidth + (area.left - window.left);
    auto* target = reinterpret_cast<uint16_t*>(memory + map.origin + area.left * map.perX + area.top * map.perY);
    rowsInLanes<uint32_t, uint16_t, convertEight, convertRow>(source, frameWidth, target, map.perY / 2,
                                                              area.right - area.left, area.bottom - area.top);
}

int32_t orientationOf(int32_t degrees) {
    if (degrees == 90) return kOrientation90;
    if (degrees == 270) return kOrientation270;
    return kOrientation0;
}

}  // namespace

uint32_t fromRgb565(uint16_t p) {
    const uint32_t r = (p >> 11) & 0x1F;
    const uint32_t g = (p >> 5) & 0x3F;
    const uint32_t b = p & 0x1F;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

bool isRgb565FrameBuffer(int16_t format, int16_t bitsPerPixel) {
    if (format == 33 && bitsPerPixel == 16) format = 1;
    return format == 1;
}

// Rows and columns are limited by the paint rectangle, the frame and the window; a pixel that would land
// off the screen memory is skipped rather than written past it.
void copyToRawFrameBuffer(const RawFrameBufferInfo& info, int32_t orientation, const uint32_t* frame,
                          int32_t frameWidth, int32_t frameHeight, const Rect& window, const Rect& paint) {
    if (info.frame == nullptr) return;
    const int32_t rowEnd = std::min({paint.bottom, frameHeight, window.bottom - window.top});
    const int32_t columnEnd = std::min({paint.right, frameWidth, window.right - window.left});
    const int32_t rowStart = std::max(paint.top, 0), columnStart = std::max(paint.left, 0);
    if (rowStart >= rowEnd || columnStart >= columnEnd) return;
    const DeviceMap map = deviceMap(info, orientation, isTurned(info, orientation, frameWidth));
    const bool aligned = alignedMemory(info);
    const Rect area{window.left + columnStart, window.top + rowStart, window.left + columnEnd, window.top + rowEnd};
    if (aligned && map.perX == 2) {
        copyUnturned(map, info.frame, frame, frameWidth, window, area);
        return;
    }
    forEachRowOnMemory(map, area, [&](int32_t wy, int32_t wx0, int32_t wx1, int64_t offset, int64_t step) {
        const uint32_t* source = frame + static_cast<int64_t>(wy - window.top) * frameWidth + (wx0 - window.left);
        const int32_t count = wx1 - wx0;
        if (!aligned) {
            for (int32_t i = 0; i < count; ++i, offset += step) {
                const uint16_t value = toRgb565(source[i]);
                std::memcpy(info.frame + offset, &value, sizeof(value));
            }
            return;
        }
        convertRow(source, reinterpret_cast<uint16_t*>(info.frame + offset), count, step / 2);
    });
}

Screen::Screen(int32_t width, int32_t height, int32_t degrees, bool rawMemory)
    : m_width(width), m_height(height), m_image(static_cast<size_t>(width) * height, 0xFFFFFF) {
    if (!rawMemory) return;
    m_orientation = orientationOf(degrees);
    const bool sideways = m_orientation != kOrientation0;
    m_info.format = 1;
    m_info.bitsPerPixel = 16;
    m_info.width = sideways ? height : width;
    m_info.height = sideways ? width : height;
    m_info.xStride = 2;
    m_info.yStride = m_info.width * 2;
    m_memory.assign(static_cast<size_t>(width) * height, 0xFFFF);
    m_info.frame = reinterpret_cast<uint8_t*>(m_memory.data());
}

void Screen::paintRaw(const uint32_t* frame, int32_t frameWidth, int32_t frameHeight, const Rect& paint) {
    if (m_memory.empty()) return;
    const Rect window{0, 0, m_width, m_height};
    copyToRawFrameBuffer(m_info, m_orientation, frame, frameWidth, frameHeight, window, paint);
    markStale({paint.left, paint.top, std::min(paint.right, frameWidth), std::min(paint.bottom, frameHeight)});
}

namespace {

bool isEmpty(const Rect& r) { return r.left >= r.right || r.top >= r.bottom; }
bool inside(const Rect& a, const Rect& b) {
    return a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
}
Rect unite(const Rect& a, const Rect& b) {
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

// The person's view of the memory is built when someone looks at it (a hash, a PNG, the window), not on
// every paint; until then the painted areas are remembered as one rectangle. Where a bitmap paint shows
// and no raw paint has come since, the view keeps the bitmap's pixels: those are marked per pixel.
void Screen::markStale(Rect area) {
    area = {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, m_width), std::min(area.bottom, m_height)};
    if (isEmpty(area)) return;
    if (!isEmpty(m_bitmapArea)) {
        for (int32_t y = area.top; y < area.bottom; ++y)
            std::fill_n(m_fromBitmap.begin() + static_cast<std::ptrdiff_t>(y) * m_width + area.left, area.right - area.left, 0);
        if (inside(m_bitmapArea, area)) m_bitmapArea = Rect{};
    }
    m_stale = unite(m_stale, area);
}

const uint32_t* Screen::image() const {
    refresh();
    return m_image.data();
}

void Screen::refresh() const {
    if (isEmpty(m_stale)) return;
    showMemory(m_stale);
    m_stale = Rect{};
}

// What the memory shows, turned back the way the person holds the device; pixels a bitmap paint still
// owns are kept.
void Screen::showMemory(const Rect& area) const {
    const DeviceMap map = deviceMap(m_info, m_orientation, isTurned(m_info, m_orientation, m_width));
    const bool owned = !isEmpty(m_bitmapArea);
    forEachRowOnMemory(map, area, [&](int32_t y, int32_t x0, int32_t x1, int64_t offset, int64_t step) {
        const uint16_t* source = reinterpret_cast<const uint16_t*>(m_info.frame + offset);
        const size_t first = static_cast<size_t>(y) * m_width + x0;
        uint32_t* target = m_image.data() + first;
        const int64_t stride = step / 2;
        for (int32_t i = 0; i < x1 - x0; ++i) {
            if (!owned || m_fromBitmap[first + i] == 0) target[i] = fromRgb565(source[i * stride]);
        }
    });
}

void Screen::paintBitmap(const uint32_t* frame, int32_t frameWidth, int32_t frameHeight, bool doubled,
                         const Rect& paint) {
    refresh();  // earlier raw paints first, so this one lands over them
    const int32_t shownWidth = doubled ? m_width : std::min(frameWidth, m_width);
    const int32_t shownHeight = doubled ? m_height : std::min(frameHeight, m_height);
    for (int32_t y = std::max(paint.top, 0); y < std::min(paint.bottom, shownHeight); ++y) {
        const int32_t fy = doubled ? static_cast<int32_t>(static_cast<int64_t>(y) * frameHeight / m_height) : y;
        for (int32_t x = std::max(paint.left, 0); x < std::min(paint.right, shownWidth); ++x) {
            const int32_t fx = doubled ? static_cast<int32_t>(static_cast<int64_t>(x) * frameWidth / m_width) : x;
            m_image[static_cast<size_t>(y) * m_width + x] = frame[fy * frameWidth + fx] & 0xFFFFFF;
        }
    }
    const Rect shown{std::max(paint.left, 0), std::max(paint.top, 0), std::min(paint.right, shownWidth),
                     std::min(paint.bottom, shownHeight)};
    if (isEmpty(shown) || m_memory.empty()) return;
    if (m_fromBitmap.empty()) m_fromBitmap.assign(m_image.size(), 0);
    for (int32_t y = shown.top; y < shown.bottom; ++y)
        std::fill_n(m_fromBitmap.begin() + static_cast<std::ptrdiff_t>(y) * m_width + shown.left, shown.right - shown.left, 1);
    m_bitmapArea = unite(m_bitmapArea, shown);
}

uint64_t Screen::hash() const {
    refresh();
    uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](uint32_t byte) {
        h ^= byte & 0xFF;
        h *= 0x100000001b3ull;
    };
    for (uint32_t p : m_image) {
        mix(p >> 16);
        mix(p >> 8);
        mix(p);
    }
    return h;
}

}  // namespace korvane
