// The run-length encoder mirrors the decoder's colour cache and alpha level so every code means what it
// is meant to; the plan per control sequence keeps opaque pixels exact wherever the format allows.
#include "tools/picturelib/RunLengthEncoder.h"

#include <algorithm>
#include <cmath>

#include "image/PictureCodec.h"

namespace korvane::picturelib {

namespace {

constexpr int kTransparent = 0;
constexpr int kOpaque = 15;
// Partly transparent levels the level codes reach.
constexpr int kHighestCodeLevel = 6;

// The colour factor the decoder applies at each level, in units of one 5-bit colour step.
int levelFactor(int level) {
    if (level == 1) return 1;
    if (level == 0 || level == 2) return 2;
    if (level <= 4) return 4;
    return 6;
}

int quantise(double value, int factor) { return std::clamp(static_cast<int>(std::lround(value / factor)), 0, 31); }

// Encoder-side classification: transparent, opaque, or a partly transparent level 1..6.
int encodedLevel(uint32_t argb) {
    const int sixteenths = static_cast<int>(std::lround((argb >> 24) * 16.0 / 255.0));
    if (sixteenths == 0) return kTransparent;
    if (sixteenths >= 11) return kOpaque;
    return std::min(sixteenths, kHighestCodeLevel);
}

class Writer {
public:
    explicit Writer(RunLengthPicture& out) : m_out(out) {}

    // An opaque pixel, its colour cut to 15 bits.
    void opaque(uint32_t argb) {
        const int v = fifteenBit(argb, 1.0, 8);
        colourCode(v);
        m_out.expected.push_back(0xF0000000u | expand(v));
    }

    // The one pixel of a control sequence at `level`, its colour faded to level / 16 so that colour and
    // what the frame keeps add up to one. Without transparent runs before it, its level code starts the sequence.
    void edge(uint32_t argb, int level, bool afterRun) {
        if (level != m_level || !afterRun) {
            m_out.bytes.push_back(static_cast<uint8_t>(kFirstLevelCode + level - 1));
            m_level = level;
        }
        const int factor = levelFactor(level);
        const int v = fifteenBit(argb, level / 16.0, factor);
        colourCode(v);
        m_out.expected.push_back(static_cast<uint32_t>(level) << 28 | expandTimes(v, factor));
    }

    // The one pixel of a sequence spent on a transparent pixel: level 0 shows nothing.
    void hiddenPixel() {
        m_out.bytes.push_back(kFirstCached);
        m_out.expected.push_back(0);
    }

    // Transparent runs totalling n; extended runs set the level to `levelAfter`.
    void transparent(int n, int levelAfter) {
        m_out.expected.insert(m_out.expected.end(), static_cast<size_t>(n), 0u);
        while (n > 0) {
            if (n < 16) {
                m_out.bytes.push_back(static_cast<uint8_t>(kExtendedRun + n));
                return;
            }
            // The run and the level share bit 3 of the extended byte: levels below 8 need an even run - 16.
            int run = std::min(n, 46);
            if ((run - 16) % 2 != 0) --run;
            m_out.bytes.push_back(kExtendedRun);
            m_out.bytes.push_back(static_cast<uint8_t>((run - 16) << 3 | levelAfter));
            m_level = levelAfter;
            n -= run;
        }
    }

    void end() { m_out.bytes.push_back(kExtendedRun); }
    int level() const { return m_level; }

private:
    static int fifteenBit(uint32_t argb, double opacity, int factor) {
        const int r = quantise(((argb >> 16) & 0xFF) * opacity, factor);
        const int g = quantise(((argb >> 8) & 0xFF) * opacity, factor);
        const int b = quantise((argb & 0xFF) * opacity, factor);
        return r << 10 | g << 5 | b;
    }
    static uint32_t expandTimes(int v, int factor) {
        return static_cast<uint32_t>(((v >> 10) & 31) * factor) << 16 |
               static_cast<uint32_t>(((v >> 5) & 31) * factor) << 8 | static_cast<uint32_t>((v & 31) * factor);
    }
    static uint32_t expand(int v) { return expandTimes(v, 8); }

    void colourCode(int v) {
        const uint32_t colour = expand(v);
        const auto hit = std::find(m_cache, m_cache + kCacheSize, colour);
        if (hit != m_cache + kCacheSize) {
            m_out.bytes.push_back(static_cast<uint8_t>(kFirstCached + (hit - m_cache)));
            return;
        }
        m_out.bytes.push_back(static_cast<uint8_t>(v >> 8));
        m_out.bytes.push_back(static_cast<uint8_t>(v));
        m_cache[m_write] = colour;
        m_write = (m_write + 1) % kCacheSize;
    }

    RunLengthPicture& m_out;
    uint32_t m_cache[kCacheSize] = {};
    int m_write = 0;
    int m_level = 0;
};

}  // namespace

int alphaLevel(uint32_t argb) { return static_cast<int>(std::lround((argb >> 24) * 15.0 / 255.0)); }

// After a transparent run an opaque pixel stays exact only by spending the sequence's one pixel on the
// run's last transparent pixel at level 0 (which only extended runs can restore once a level code has
// changed it); otherwise it becomes an edge pixel at the highest code level.
RunLengthPicture encodeRunLength(const uint32_t* argb, int width, int height) {
    RunLengthPicture out;
    Writer writer(out);
    const int count = width * height;
    for (int i = 0; i < count;) {
        const int level = encodedLevel(argb[i]);
        if (level == kOpaque) {
            writer.opaque(argb[i++]);
            continue;
        }
        if (level != kTransparent) {
            writer.edge(argb[i], level, false);
            ++i;
            continue;
        }
        int n = 0;
        while (i + n < count && encodedLevel(argb[i + n]) == kTransparent) ++n;
        i += n;
        if (i == count) {
            writer.transparent(n, writer.level());
            break;
        }
        const int next = encodedLevel(argb[i]);
        if (next == kOpaque && (n >= 17 || (writer.level() == 0 && n >= 2))) {
            writer.transparent(n - 1, 0);
            writer.hiddenPixel();
        } else if (next == kOpaque && writer.level() == 0) {
            // A one-pixel gap: the opaque pixel after it is hidden rather than giving up level 0 for good.
            writer.transparent(n, 0);
            writer.hiddenPixel();
            ++i;
        } else {
            writer.transparent(n, writer.level());
            writer.edge(argb[i], next == kOpaque ? kHighestCodeLevel : next, true);
            ++i;
        }
    }
    writer.end();
    return out;
}

std::vector<uint8_t> encodeAlphaMask(const uint32_t* argb, int count) {
    std::vector<uint8_t> mask;
    bool opaque = true;
    for (int i = 0; i < count;) {
        const int level = alphaLevel(argb[i]);
        int run = 1;
        while (run < 16 && i + run < count && alphaLevel(argb[i + run]) == level) ++run;
        mask.push_back(static_cast<uint8_t>((run == 16 ? 0 : run) << 4 | level));
        opaque = opaque && level == 15;
        i += run;
    }
    if (opaque) mask.clear();
    return mask;
}

}  // namespace korvane::picturelib
