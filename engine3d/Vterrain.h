// The terrain view: the landscape ray-cast column by column over the map's height field under a sky
// gradient, with a depth byte in every pixel, kept between frames and re-rendered when the camera moves;
// its child pictures stand on the ground in perspective.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "scene/Viewport.h"
#include "vector/MapQuery.h"
#include "vector/VpolyTerrain.h"

namespace korvane {

struct RayStart;

class Vterrain : public Viewport {
public:
    void draw(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b) override;
    void place(int32_t x, int32_t y, int32_t scale) override;

    // Child pictures over the terrain; children carrying a model belong to the 3D view and are skipped.
    virtual void drawSprites(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r,
                             int32_t b);
    // Ground and sky into the rectangle; without a map, textures or focal length only the sky.
    virtual void renderTerrain(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r,
                               int32_t b);
    virtual int32_t getHeading();
    virtual int32_t heightAt(int32_t x, int32_t z);
    virtual int32_t faceTowards(int32_t x, int32_t z);
    virtual int32_t editMap(int32_t x, int32_t depth, int32_t z, int32_t radius);
    virtual void dent(int32_t x, int32_t z, int32_t amount);
    virtual void moveForward(int32_t d);
    virtual void renderIfNeeded();
    virtual int32_t rotatedX(int32_t a, int32_t b);
    virtual int32_t rotatedZ(int32_t a, int32_t b);
    virtual void setHeading(int32_t angle);
    virtual void setHeightAboveGround(int32_t h);
    virtual void setHorizonRow(int32_t row);
    virtual void projectSprite(Vsprite* child);
    virtual int32_t keepAboveGround();
    virtual void setSky(int32_t top, int32_t horizon);
    virtual void setPosition3OnGround(int32_t x, int32_t y, int32_t z);

    int32_t m_focal = 0;
    Ref<VpolyTerrain> m_map;
    int32_t m_cos = kFixedOne;
    int32_t m_sin = 0;
    int32_t m_horizonRow = 0;
    Ref<Vilib> m_textures;
    uint8_t m_render = 0;
    IntArray m_sky;
    ShortArray m_columnTop;

    uint32_t* ownImage() const { return reinterpret_cast<uint32_t*>(m_pixels.data()); }

private:
    static constexpr int32_t kGroundStyles = 64;  // a map edge's style has six bits

    // The ground textures of one rendering by style, each looked up in the library once while it holds them.
    class GroundTextures {
    public:
        const GroundTexture& of(const VpolyTerrain* map, Vilib* library, int32_t style);

    private:
        GroundTexture m_textures[kGroundStyles];
        GroundTexture m_other;
    };
    // The ground where a column's rays hit, through the style span the map last found for the column
    // (none yet: the first hit asks the map) and the texels of that style, looked up again only when the
    // style changes.
    class GroundPainter {
    public:
        GroundPainter(VpolyTerrain* map, Vilib* library, GroundTextures& textures, KeptSpans& spans);
        // The ground texture of the style at (x, z).
        const GroundTexture& groundAt(int32_t x, int32_t z) {
            const int32_t px = (x & m_widthMask) >> 11;
            if (m_spanRow != (z & m_heightMask) >> kFixedShift || px < m_spanX0 || px >= m_spanX1) newSpan(x, z);
            return *m_ground;
        }
        // The same, with the point's span key (spanKey of its map row and sixteenth of a map pixel), on a
        // map no wider than 2^27 and no taller than 2^30, where the span is one range of keys.
        const GroundTexture& groundAt(int32_t key, int32_t x, int32_t z) {
            if (key < m_spanLow || key >= m_spanHigh) newSpan(x, z);
            return *m_ground;
        }
        static constexpr int32_t spanKey(int32_t row, int32_t px) { return row * 0x10000 + px; }

    private:
        // Inline, so that the painter never leaves its caller's registers.
        void newSpan(int32_t x, int32_t z) {
            const int32_t style = m_spans.styleAt(m_map, x, z);
            if (style != m_groundStyle) m_ground = &m_textures.of(m_map, m_library, style);
            m_groundStyle = style;
            if (m_spanUsable) {
                m_spanRow = m_map->m_spanRow, m_spanX0 = m_map->m_spanX0, m_spanX1 = m_map->m_spanX1;
                const uint32_t row = static_cast<uint32_t>(m_spanRow) << 16;  // wraps where keys are not used
                m_spanLow = static_cast<int32_t>(row + static_cast<uint32_t>(m_spanX0));
                m_spanHigh = static_cast<int32_t>(row + static_cast<uint32_t>(std::min(m_spanX1, 0x10000)));
            } else {
                m_spanRow = -1, m_spanLow = m_spanHigh = 0;
            }
        }

        VpolyTerrain* m_map;
        Vilib* m_library;
        GroundTextures& m_textures;
        KeptSpans& m_spans;
        const bool m_spanUsable;
        const int32_t m_widthMask, m_heightMask;
        int32_t m_spanRow = -1, m_spanX0 = 0, m_spanX1 = 0;
        int32_t m_spanLow = 0, m_spanHigh = 0;  // the span's keys
        const GroundTexture* m_ground = nullptr;
        int32_t m_groundStyle = -1;
    };
    // One rendering's rectangle and view, shared by its columns.
    struct Cast {
        uint32_t* pixels;
        int32_t stride, top, bottom, rowSlope, bottomSlope;
        bool low;
        const PackedCell* cells;
        GroundTextures* textures;
        KeptSpans* spans;
    };
    static constexpr int32_t kMaxMarchTurns = 4096;
    class TurnStyles;  // what the colouring lanes ask of this rendering

    void skyOnly(uint32_t* pixels, int32_t stride, int32_t l, int32_t t, int32_t r, int32_t b);
    int32_t columnTop(int32_t c, int32_t t) const;
    void finishColumn(const Cast& cast, int32_t c, int32_t groundTop);
    RayStart rayStart(const Cast& cast, int32_t c) const;
    bool raysFitLanes(const Cast& cast) const;
    void castBatch(const Cast& cast, const int32_t* columns, int32_t count);
    bool colourHits(const Cast& cast, int32_t end);
    void copyGroundTexels(const Cast& cast, int32_t style);
    template <bool kColoured>
    int32_t paintColumn(const Cast& cast, int32_t c, int32_t lane, int32_t firstHit, int32_t end);
    // The reference caster: one column's ray, alone and in plain arithmetic. The lanes must draw exactly
    // what it draws.
    int32_t castColumn(const Cast& cast, int32_t c);
    int32_t childSignature(const Vsprite* child) const;

    KeptSpans m_keptSpans;  // the style spans of one rendering, their storage kept between renderings
    std::vector<int32_t> m_marchTurns;  // the last march's record, its storage kept between renderings
    // For colouring in lanes: each style's texels (or flat colour) side by side, copied once a rendering,
    // and which styles this rendering has copied.
    std::vector<int32_t> m_groundTexels;
    int32_t m_texelsCopied[kGroundStyles] = {};
};

}  // namespace korvane
