// The run-length format with its colour cache and control codes, and the run-length alpha mask of JPEG records.
#include "image/PictureCodec.h"

namespace korvane {

namespace {

// A 15-bit colour (5 bits per channel) with each channel moved to the top of its byte.
uint32_t expandColour(uint32_t v) {
    return ((v & 0x7C00) << 9) | ((v & 0x03E0) << 6) | ((v & 0x001F) << 3);
}

// The colour of a pixel at alpha level b, darkened by the format's coarse factor for that level.
uint32_t scaleForLevel(uint32_t e, int32_t b) {
    const uint32_t half = (e >> 1) & 0x7F7F7Fu;
    const uint32_t quarter = (e >> 2) & 0x3F3F3Fu;
    if (b == 1) return (e >> 3) & 0x1F1F1F;
    if (b == 0 || b == 2) return quarter;
    if (b <= 4) return half;
    return half + quarter;
}

// Reading state over one record's run-length data.
struct RunReader {
    const uint8_t* data;
    int32_t length;
    int32_t at = 0;
    int32_t cache[kCacheSize] = {};
    int32_t write = 0;

    bool more() const { return at < length; }
    int32_t next() { return data[at++]; }
    // Literal colour of c and the following byte; it also enters the cache. -1 when the data ends.
    int32_t literal(int32_t c) {
        if (!more()) return -1;
        const auto e = static_cast<int32_t>(expandColour(static_cast<uint32_t>((c << 8) | next())));
        cache[write] = e;
        write = write + 1 == kCacheSize ? 0 : write + 1;
        return e;
    }
    // Colour of a pixel code (literal or cached); -1 for a control code or missing data.
    int32_t colour(int32_t c) {
        if (c < kFirstLevelCode) return literal(c);
        if (c >= kFirstCached) return cache[c - kFirstCached];
        return -1;
    }
};

int32_t minimum(int32_t a, int32_t b) { return a < b ? a : b; }

}  // namespace

void closeOpaqueRun(uint32_t* run, int32_t n) {
    const int32_t counted = minimum(n, 15);
    for (int32_t i = 0; i < n - counted; ++i) run[i] |= 0xFF000000u;
    for (int32_t i = n - counted; i < n; ++i) run[i] |= (0xF0u | static_cast<uint32_t>(n - 1 - i)) << 24;
}

void writeTransparentRun(uint32_t* run, int32_t n) {
    const int32_t counted = minimum(n, 15);
    for (int32_t i = 0; i < n - counted; ++i) run[i] = 0x0F000000;
    for (int32_t i = n - counted; i < n; ++i) run[i] = static_cast<uint32_t>(n - 1 - i) << 24;
}

// One pass over the stream. Control sequences: close the opaque run, transparent runs, an optional level
// code, then exactly one pixel at the current level. Runs that would pass the picture's end are cut.
void decodeRunLength(const uint8_t* data, int32_t length, uint32_t* out, int32_t count) {
    RunReader in{data, length};
    int32_t level = 0;
    int32_t o = 0;
    int32_t runStart = 0;
    while (in.more() && o < count) {
        int32_t c = in.next();
        const int32_t e = in.colour(c);
        if (e >= 0) {
            out[o++] = static_cast<uint32_t>(e);
            continue;
        }
        if (c >= kFirstCached || c < kFirstLevelCode) break;  // a literal whose second byte is missing
        closeOpaqueRun(out + runStart, o - runStart);
        runStart = o;
        while (c >= kExtendedRun && c < kFirstCached) {
            int32_t run = c - kExtendedRun;
            if (c == kExtendedRun) {
                if (!in.more()) return;  // the end marker
                const int32_t x = in.next();
                run = x / 8 + 16;
                level = x & 15;
            }
            run = minimum(run, count - o);
            writeTransparentRun(out + o, run);
            o += run;
            if (!in.more() || o >= count) return;
            c = in.next();
        }
        if (c >= kFirstLevelCode && c < kExtendedRun) {
            level = c - 127;
            if (!in.more()) return;
            c = in.next();
        }
        const int32_t pixel = in.colour(c);
        if (pixel < 0) return;  // a control code where a pixel belongs, or the data ended
        out[o++] = (static_cast<uint32_t>(level) << 28) | scaleForLevel(static_cast<uint32_t>(pixel), level);
        runStart = o;
    }
    closeOpaqueRun(out + runStart, o - runStart);
}

void applyAlphaMask(const uint8_t* mask, int32_t length, uint32_t* out, int32_t count) {
    int32_t o = 0;
    for (int32_t i = 0; i < length && o < count; ++i) {
        const int32_t high = mask[i] >> 4;
        const uint32_t v = mask[i] & 15u;
        const int32_t k = minimum(high == 0 ? 16 : high, count - o);
        for (int32_t j = 0; j < k; ++j, ++o) {
            const uint32_t r = static_cast<uint32_t>(k - 1 - j) << 24;
            const uint32_t colour = out[o] & 0xFFFFFFu;
            if (v == 0) {
                out[o] = r;
            } else if (v == 15) {
                out[o] = colour | 0xF0000000u | r;
            } else {
                const uint32_t red = ((colour >> 16) * v >> 4) << 16;
                const uint32_t green = (((colour >> 8) & 0xFF) * v >> 4) << 8;
                const uint32_t blue = (colour & 0xFF) * v >> 4;
                out[o] = red | green | blue | (static_cast<uint32_t>(v) << 28) | r;
            }
        }
    }
}

}  // namespace korvane
