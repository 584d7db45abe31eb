// The game's terrain map: a polygon map whose style colours encode ground kind and height, the smoothed
// 256 x 256 height field derived from it, craters, and the textured, hill-shaded top-down drawing.
#pragma once
#include <cstdint>

#include "vector/MapQuery.h"
#include "vector/Vpolyn.h"

namespace korvane {

constexpr int32_t kHeightGrid = 256;

// A colour lit by a slope (height difference towards the light): brightened by up to a quarter for
// slopes up to 0x2000, darkened for negative ones, halved below -0x4000. Top byte 0xFF. Written without
// branches per channel, as the ray caster calls it for most ground pixels.
inline int32_t shadeBySlope(int32_t colour, int32_t slope) {
    if (slope < -0x4000) return static_cast<int32_t>((static_cast<uint32_t>(colour) >> 1) & 0xFF7F7F7Fu);
    slope = slope < 8192 ? slope : 8192;
    const auto channel = [slope](int32_t c) {
        const int32_t lit = c + ((slope * c) >> kFixedShift);
        return static_cast<uint32_t>(lit < 255 ? lit : 255);
    };
    return static_cast<int32_t>(0xFF000000u | channel((colour >> 16) & 0xFF) << 16 | channel((colour >> 8) & 0xFF) << 8 |
                                channel(colour & 0xFF));
}

class VpolyTerrain : public Vpolyn {
public:
    void initStyles(int32_t capacity) override;
    void draw(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b) override;

    virtual void smoothHeights(ByteArray heights, ByteArray scratch, int32_t unused);
    virtual void smoothPass(ByteArray dst, ByteArray src, int32_t rowLength, int32_t rowCount, int32_t unused);
    virtual int32_t textureAt(int32_t x, int32_t y);
    virtual void buildHeights();
    virtual bool carveCrater(int32_t x, int32_t depth, int32_t y, int32_t radius);
    virtual void setStyleExtras(int32_t style, int32_t a, int32_t b);
    virtual int32_t shade(int32_t colour, int32_t slope);

    // Height byte of a style: its colour's lowest non-zero byte of blue, green, red.
    int32_t styleHeight(int32_t style) const;

    // The height grid packed cell by cell for the ray caster, built when first asked for after a change.
    // Code that writes m_heights itself calls heightsChanged() afterwards.
    const PackedCell* heightCells();
    void heightsChanged() { m_cellsStale = true; }
    // Repacks the cells touching the grid points of rows row0 .. row1 - 1, columns col0 .. col1 - 1.
    void heightsChanged(int32_t row0, int32_t row1, int32_t col0, int32_t col1);

    IntArray m_styleExtraA;
    IntArray m_styleExtraB;
    int32_t m_baseHeight = 0;
    ByteArray m_heights;

private:
    void rasterHeightRow(int32_t k);

    Array<PackedCell> m_cells;
    bool m_cellsStale = true;
};

}  // namespace korvane
