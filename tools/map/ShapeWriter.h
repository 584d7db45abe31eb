// Writes the shape file subset the game reads: an uncompressed "FWS" movie holding one DefineShape2 of
// solid fills, its edges given as straight lines and quadratic curves in twips.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace korvane::tools {

// One edge of an outline; a curve bends towards its control point.
struct ShapeEdge {
    bool curved = false;
    int32_t controlX = 0, controlY = 0;
    int32_t x = 0, y = 0;
};

// A run of edges from a start point with the fill styles (1-based, 0 = none) left and right of travel.
struct ShapePath {
    int32_t startX = 0, startY = 0;
    int32_t fill0 = 0, fill1 = 0;
    std::vector<ShapeEdge> edges;
};

class ShapeWriter {
public:
    // frameTwips: the frame's width and height; colours: 0x00RRGGBB of fill styles 1..n.
    std::vector<uint8_t> write(int32_t frameTwips, const std::vector<uint32_t>& colours,
                               const std::vector<ShapePath>& paths);

private:
    void bits(uint32_t value, int32_t n);
    void signedBits(int32_t value, int32_t n);
    void align();
    void byte(uint32_t value);
    void u16(uint32_t value);
    void u32(uint32_t value);
    void rect(int32_t xMax, int32_t yMax);
    std::vector<uint8_t> shapeTag(int32_t frameTwips, const std::vector<uint32_t>& colours,
                                  const std::vector<ShapePath>& paths);
    void path(const ShapePath& p, int32_t fillBits, int32_t& penX, int32_t& penY);

    std::vector<uint8_t> m_out;
    uint32_t m_acc = 0;
    int32_t m_used = 0;
};

// Bits needed for a signed value (at least 2).
int32_t signedWidth(int32_t value);

}  // namespace korvane::tools
