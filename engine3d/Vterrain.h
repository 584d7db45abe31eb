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

    // How the own image lies in memory: rows of the view's width, rows padded so that a column's pixels do
    // not all fall in the same few cache sets, or columns (each column's rows side by side).
    enum class ImageLayout { kRows, kPaddedRows, kColumns };
    void setImageLayout(ImageLayout layout);
    // With an own image: the first draw that reaches it after a change renders all of it (so a wipe's
    // strips then only copy, and the lanes and the drawing threads take whole rows of columns), at the
    // host's render scale.
    void renderIfDue(int32_t l, int32_t t, int32_t r, int32_t b);

private:
    static constexpr int32_t kGroundStyles = 64;  // a map edge's style has six bits

    // The ground textures of one rendering by style, each looked up in the library once while it holds them.
    class GroundTextures {
    public:
        const GroundTexture& of(const VpolyTerrain* map, Vilib* library, int32_t style);
        bool lookUpAll(const VpolyTerrain* map, Vilib* library);

    private:
        GroundTexture m_textures[kGroundStyles];
        GroundTexture m_other;
        bool m_lookedUp = false;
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
                const KeptSpans::Answer& span = m_spans.lastAnswer();
                m_spanRow = span.row, m_spanX0 = span.x0, m_spanX1 = span.x1;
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
    // Where a rendering draws: pixel (column c, row y) at pixels + y * rowStep + c * columnStep; the view's
    // middle column; how many of the view's pixels a side of one of these stands for; whether it is the
    // own image (whose sky above the last terrain line is kept).
    struct Picture {
        uint32_t* pixels;
        int32_t rowStep, columnStep, centre, scale;
        bool ownImage;
    };
    // One rendering's rectangle and view, shared by its columns.
    struct Cast {
        Picture picture;
        int32_t top, bottom, rowSlope, bottomSlope;
        bool low;
        const PackedCell* cells;
        GroundTextures* textures;
    };
    // A drawing thread's working storage, kept between renderings: the style spans, the last march's
    // record, and for colouring in lanes each style's texels (or flat colour) side by side with which
    // styles this rendering has copied.
    struct Scratch {
        KeptSpans spans;
        std::vector<int32_t> marchTurns;
        std::vector<int32_t> groundTexels;
        int32_t texelsCopied[kGroundStyles] = {};
    };
    static constexpr int32_t kMaxMarchTurns = 4096;
    class TurnStyles;  // what the colouring lanes ask of this rendering

    void renderInto(const Picture& picture, int32_t l, int32_t t, int32_t r, int32_t b);
    void startScratch(int32_t count);
    void castColumns(const Cast& cast, Scratch& scratch, bool lanes, int32_t l, int32_t r);
    void skyOnly(const Picture& picture, int32_t l, int32_t t, int32_t r, int32_t b);
    uint32_t skyAt(int32_t row, int32_t scale) const;
    int32_t columnTop(int32_t c, int32_t t) const;
    void finishColumn(const Cast& cast, int32_t c, int32_t groundTop);
    RayStart rayStart(const Cast& cast, int32_t c) const;
    bool raysFitLanes(const Cast& cast) const;
    void castBatch(const Cast& cast, Scratch& scratch, const int32_t* columns, int32_t count);
    bool colourHits(const Cast& cast, Scratch& scratch, int32_t end);
    void copyGroundTexels(const Cast& cast, Scratch& scratch, int32_t style);
    template <bool kColoured>
    int32_t paintColumn(const Cast& cast, Scratch& scratch, int32_t c, int32_t lane, int32_t firstHit, int32_t end);
    // The reference caster: one column's ray, alone and in plain arithmetic. The lanes must draw exactly
    // what it draws.
    int32_t castColumn(const Cast& cast, Scratch& scratch, int32_t c);
    int32_t childSignature(const Vsprite* child) const;
    // The own image as a picture at the scale it was last prepared for.
    Picture imagePicture() const;
    // Sizes the own image for the layout and the scale; true when it had to be drawn afresh.
    bool prepareImage(int32_t scale);
    void copyImage(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b) const;

    std::vector<Scratch> m_scratch;  // one for each drawing thread
    ImageLayout m_layout = ImageLayout::kPaddedRows, m_imageLayout = ImageLayout::kPaddedRows;
    int32_t m_imageScale = 0;  // the scale the own image was prepared for; 0: not yet
    int32_t m_imageWidth = 0, m_imageHeight = 0, m_imageRowStep = 0, m_imageColumnStep = 0;
};

}  // namespace korvane
