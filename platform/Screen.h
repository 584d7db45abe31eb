// The emulated device screen: 16-bit 5-6-5 screen memory in the device's own orientation (the raw frame
// buffer), and the picture a person sees, which both presentation paths update.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The raw frame buffer description, in the field order of the platform's reply.
struct RawFrameBufferInfo {
    int16_t format = 0;
    int16_t bitsPerPixel = 0;
    uint8_t* frame = nullptr;
    int32_t xStride = 0;
    int32_t yStride = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Display orientation values of the platform's settings query.
constexpr int32_t kOrientation0 = 0;
constexpr int32_t kOrientation90 = 1;
constexpr int32_t kOrientation270 = 4;

// The top 5, 6 and 5 bits of red, green and blue; the depth byte never reaches the screen.
// Each channel's top bits are shifted straight into place: ((p >> 19) & 0x1F) << 11 is (p >> 8) & 0xF800.
// Taken in place, so that a wide vector never passes by value between differently compiled functions.
template <class Pixel>
inline void makeRgb565Bits(Pixel& p) {
    p = ((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F);
}
template <class Pixel>
inline Pixel rgb565Bits(Pixel p) {
    makeRgb565Bits(p);
    return p;
}
inline uint16_t toRgb565(uint32_t p) { return static_cast<uint16_t>(rgb565Bits(p)); }
uint32_t fromRgb565(uint16_t p);

// Whether a reply (format, bits per pixel) describes a 5-6-5 buffer; format 33 counts as format 1.
bool isRgb565FrameBuffer(int16_t format, int16_t bitsPerPixel);

// Copies the paint rectangle of a frame of W x H pixels straight into the screen memory, for a window
// at `window` (screen coordinates); turned screens are written in the device's orientation.
void copyToRawFrameBuffer(const RawFrameBufferInfo& info, int32_t orientation, const uint32_t* frame,
                          int32_t frameWidth, int32_t frameHeight, const Rect& window, const Rect& paint);

class Screen {
public:
    // A screen of width x height as the person holds it; turned by `degrees` (0, 90 or 270) against its
    // memory. With `rawMemory` it carries the emulated 5-6-5 screen memory.
    Screen(int32_t width, int32_t height, int32_t degrees, bool rawMemory);

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    // The colours a person sees, row by row.
    const uint32_t* image() const;
    const RawFrameBufferInfo& frameBufferInfo() const { return m_info; }
    int32_t orientation() const { return m_orientation; }

    // The raw path: the copy into the screen memory (copyToRawFrameBuffer), then the person's view of that area.
    void paintRaw(const uint32_t* frame, int32_t frameWidth, int32_t frameHeight, const Rect& paint);
    // The bitmap path: the frame copied (doubled when `doubled`) onto the window at (0, 0), clipped to
    // the paint rectangle in window pixels.
    void paintBitmap(const uint32_t* frame, int32_t frameWidth, int32_t frameHeight, bool doubled, const Rect& paint);

    // 64-bit FNV-1a of the colours a person sees.
    uint64_t hash() const;
    bool writePng(const std::string& path) const;

private:
    void markStale(Rect area);
    void refresh() const;
    void showMemory(const Rect& area) const;

    int32_t m_width;
    int32_t m_height;
    int32_t m_orientation = kOrientation0;
    mutable std::vector<uint32_t> m_image;
    mutable Rect m_stale;  // painted into the memory since the image was last built
    Rect m_bitmapArea;     // holds every pixel a bitmap paint shows and no raw paint has covered since
    std::vector<uint8_t> m_fromBitmap;  // per pixel: 1 where the view shows a bitmap paint
    std::vector<uint16_t> m_memory;
    RawFrameBufferInfo m_info;
};

}  // namespace korvane
