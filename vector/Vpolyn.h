// The polygon filler: outlines cut into one packed edge per pixel row, sorted by x, with the style of
// the region to the right of each edge, and the style table (colour and texture per style).
#pragma once
#include <cstdint>

#include "scene/Vsprite.h"

namespace korvane {

// Packed edge entry: x (1/16 pixel) in bits 0..12, right-hand style in 13..18, signed run dx in 19..31.
constexpr int32_t kEdgeXMax = 8191;
// dx has 13 signed bits.
constexpr int32_t kEdgeDxMin = -4096;
constexpr int32_t kEdgeDxMax = 4095;
constexpr int32_t kStyleMax = 63;
constexpr int32_t kEdgeGrowth = 2048;

inline int32_t edgeX(int32_t entry) { return entry & 0x1FFF; }
inline int32_t edgeStyle(int32_t entry) { return (entry >> 13) & 0x3F; }
inline int32_t edgeDx(int32_t entry) { return entry >> 19; }

class Vpolyn : public Vsprite {
public:
    void setSize(int32_t width, int32_t height) override;

    // The style of the colour, adding it when new; -1 when the table is full (the caller falls back).
    virtual int32_t findOrAddStyle(int32_t colour);
    // Inserts one edge of `row`; x beyond 0..8191 and dx beyond 13 signed bits are clamped, a style beyond
    // the table or 63 becomes 0.
    virtual void addEdge(int32_t x, int32_t row, int32_t xNext, int32_t left, int32_t right, bool first);
    virtual int32_t finish();
    virtual int32_t colourAt(int32_t x, int32_t y);
    virtual void init(int32_t width, int32_t rows, int32_t edgeCapacity, int32_t styleCapacity);
    // Segment in 17.15 map pixels; rows outside the map are left out.
    virtual void addLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t style0, int32_t style1);
    virtual void setStyleColour(int32_t style, int32_t value);
    virtual void initStyles(int32_t capacity);
    virtual void setStyleTexture(int32_t style, Vilib* library, int32_t index);

    // Index of one past the last edge of `row` (the gap may lie behind it while edges are added).
    int32_t rowEnd(int32_t row) const;

    int32_t m_spanStyle = 0;
    int32_t m_spanX0 = 0;
    int32_t m_spanX1 = 0;
    int32_t m_spanRow = -1;
    IntArray m_styleColour;
    int32_t m_styleCount = 0;
    IntArray m_edges;
    int32_t m_edgeCapacity = 0;
    int32_t m_gapRow = 0;
    int32_t m_gapSize = 0;
    int32_t m_mapHeight = 0;
    Ref<Vilib> m_textures;
    IntArray m_styleTexture;
    int32_t m_mapWidth = 0;
    IntArray m_rowStart;
    IntArray m_rowCursor;
    // Per row, 1 when its edges keep their order at every depth (see edgesKeepOrder); set by finish.
    ByteArray m_orderedRows;

private:
    void growGap(int32_t row);
    void moveGapTo(int32_t row);
};

}  // namespace korvane
