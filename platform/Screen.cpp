// The emulated screen: the raw copy with its placement on plain and turned screens, the bitmap path, and
// the picture a person sees, with its hash.
#include "platform/Screen.h"

#include <algorithm>
#include <cstring>

namespace korvane {

namespace {

// Device memory position of window pixel (wx, wy) = (L + x, T + y); false when it lies off the memory.
bool devicePosition(const RawFrameBufferInfo& info, int32_t orientation, bool turned, int32_t wx, int32_t wy,
                    int32_t& offset) {
    int32_t dx = wx;
    int32_t dy = wy;
    if (turned && orientation == kOrientation270) {
        dx = info.width - 1 - wy;
        dy = wx;
    } else if (turned) {
        dx = wy;
        dy = info.height - 1 - wx;
    }
    if (dx < 0 || dx >= info.width || dy < 0 || dy >= info.height) return false;
    offset = turned ? dx * info.xStride + dy * info.yStride : dx * 2 + dy * info.yStride;
    return true;
}

// The device is in the frame's orientation when its width matches the frame's, unless the platform says
// it is turned (a square screen keeps its width when turned).
bool isTurned(const RawFrameBufferInfo& info, int32_t orientation, int32_t frameWidth) {
    return info.width != frameWidth || orientation != kOrientation0;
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
    const int32_t rowEnd = std::min({paint.bottom, frameHeight, window.bottom - window.top});
    const int32_t columnEnd = std::min({paint.right, frameWidth, window.right - window.left});
    const bool turned = isTurned(info, orientation, frameWidth);
    for (int32_t y = std::max(paint.top, 0); y < rowEnd; ++y) {
        for (int32_t x = std::max(paint.left, 0); x < columnEnd; ++x) {
            int32_t offset = 0;
            if (!devicePosition(info, orientation, turned, window.left + x, window.top + y, offset)) continue;
            const uint16_t value = toRgb565(frame[y * frameWidth + x]);
            std::memcpy(info.frame + offset, &value, sizeof(value));
        }
    }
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
    showMemory({paint.left, paint.top, std::min(paint.right, frameWidth), std::min(paint.bottom, frameHeight)});
}

// What the memory shows, turned back the way the person holds the device.
void Screen::showMemory(const Rect& area) {
    const bool turned = isTurned(m_info, m_orientation, m_width);
    for (int32_t y = std::max(area.top, 0); y < std::min(area.bottom, m_height); ++y) {
        for (int32_t x = std::max(area.left, 0); x < std::min(area.right, m_width); ++x) {
            int32_t offset = 0;
            if (!devicePosition(m_info, m_orientation, turned, x, y, offset)) continue;
            uint16_t value = 0;
            std::memcpy(&value, m_info.frame + offset, sizeof(value));
            m_image[static_cast<size_t>(y) * m_width + x] = fromRgb565(value);
        }
    }
}

void Screen::paintBitmap(const uint32_t* frame, int32_t frameWidth, int32_t frameHeight, bool doubled,
                         const Rect& paint) {
    const int32_t shownWidth = doubled ? m_width : std::min(frameWidth, m_width);
    const int32_t shownHeight = doubled ? m_height : std::min(frameHeight, m_height);
    for (int32_t y = std::max(paint.top, 0); y < std::min(paint.bottom, shownHeight); ++y) {
        const int32_t fy = doubled ? static_cast<int32_t>(static_cast<int64_t>(y) * frameHeight / m_height) : y;
        for (int32_t x = std::max(paint.left, 0); x < std::min(paint.right, shownWidth); ++x) {
            const int32_t fx = doubled ? static_cast<int32_t>(static_cast<int64_t>(x) * frameWidth / m_width) : x;
            m_image[static_cast<size_t>(y) * m_width + x] = frame[fy * frameWidth + fx] & 0xFFFFFF;
        }
    }
}

uint64_t Screen::hash() const {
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
