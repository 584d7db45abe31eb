// A viewport that shows a 3D scene: camera, per-frame traversal with change detection and culling,
// vertex transform and shading, and the drawing of model nodes through the triangle rasterizer.
#pragma once
#include <cstdint>

#include "engine3d/Raster.h"
#include "engine3d/V3dModel.h"
#include "engine3d/V3dTexture.h"
#include "runtime/Vector.h"
#include "scene/Viewport.h"

namespace korvane {

// Camera depth of the near plane, one world unit: nothing nearer is projected.
constexpr int32_t kNearPlane = kWorldUnit;

// Inverse depth, screen x and y of a projected point, for the wire-frame helpers.
struct WirePoint {
    int32_t sx = 0, sy = 0, w = 0;
};

class V3dView;

// The model viewer's state: the model's node on its background, and how far it is turned.
class ModelViewer : public Object {
public:
    // One frame: the key pressed (0 for none) and the held arrows turn, zoom or lift the model; the soft key
    // takes the viewer's nodes away and gives false.
    bool step(V3dView& view, int32_t key);
    void pose();

    Ref<Vsprite> m_node;
    Ref<Vsprite> m_background;
    int32_t m_centre[3] = {0, 0, 0};
    int32_t m_scale = 0;
    int32_t m_turnY = 4096;
    int32_t m_turnX = 0;
};

class V3dView : public Viewport {
public:
    V3dView();

    void drawModel(Vsprite* node, int32_t l, int32_t t, int32_t r, int32_t b) override;
    // Renders the dirty rectangles as a viewport does, each drawn in parts on the host's drawing threads
    // where it can be (ViewParts.cpp).
    void redraw(int32_t a, int32_t b) override;
    // Builds the camera and walks the tree; the arguments are not used.
    void place(int32_t parentX, int32_t parentY, int32_t parentScale) override;
    void setSize(int32_t width, int32_t height) override;
    void dispose() override;

    virtual void setModel(const char* name, Vsprite* node);
    virtual Ref<Vsprite> newModelNode(const char* name);
    virtual void fitCamera(int32_t factor);
    virtual void traverse(Vsprite* first, Vmat* parent);
    virtual bool applySize();
    virtual void setHorizon(int32_t fraction);
    virtual void transformVertices(V3dModel* model, Vmat* world, int32_t first, int32_t end);
    virtual void copyCamera(V3dView* other);
    // Shows one model alone, fitted to `factor` of the view; its viewer turns it a frame at a time. Null when
    // there is no such model.
    virtual Ref<ModelViewer> viewModel(const char* name, int32_t factor);
    virtual void drawWireTriangle(const WirePoint& p1, const WirePoint& p2, const WirePoint& p3);
    virtual void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

    int32_t m_focal = 0;
    int32_t m_horizon = 0x4000;
    Ref<Vector> m_light;
    Ref<V3dMaterial> m_material;
    int32_t m_pitch = 0;
    int32_t m_centerX = 0;
    int32_t m_centerY = 0;
    int32_t m_requestWidth = 0;
    int32_t m_requestHeight = 0;
    int32_t m_clipLeft = 0;
    int32_t m_clipTop = 0;
    int32_t m_clipRight = 0;
    int32_t m_clipBottom = 0;
    int32_t m_far = 0x7FFFFFFF;
    ShortArray m_depthLow;
    // Scratch vector of fitCamera, and of the game's muzzle computations.
    Ref<Vector> m_scratch;

private:
    void drawArea(uint32_t* pixels, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b);
    bool prepareParts(Vsprite* node, int32_t l, int32_t t, int32_t r, int32_t b, int32_t& models);
    void drawModelPart(Vsprite* node, const V3dModel* model, int32_t l, int32_t t, int32_t r, int32_t b) const;

    // Set while the drawing threads draw parts: models are then drawn from their prepared projections only.
    bool m_drawingInParts = false;
};

// The rasterizer's view of a 3D view's buffers, clip rectangle and projection.
RasterTarget rasterTargetOf(const V3dView& view);
// The same with another clip rectangle.
RasterTarget rasterTargetOf(const V3dView& view, int32_t l, int32_t t, int32_t r, int32_t b);

// Camera-space and screen values of the vertices last transformed, shared by every view.
struct ProjectedVertices {
    IntArray x, y, z, sx, sy, w;
};
ProjectedVertices& projectedVertices();
void releaseProjectedVertices();
// Sizes the shared arrays for models of up to `vertices` vertices, so drawing never grows them.
void reserveProjectedVertices(int32_t vertices);

// Camera depth (raw units) of a pixel the terrain caster drew: its top byte, half a unit a step; 0 where the
// pixel holds no depth.
inline int32_t pixelDepth(uint32_t pixel) { return static_cast<int32_t>((pixel >> 9) & 0x7F8000); }
// The world point drawn at the view's pixel (x, y), from its depth and the camera; a pixel outside the view or
// without depth stands half a unit away.
void unprojectPixel(const V3dView& view, int32_t x, int32_t y, Vector* out);

// The model a node carries, or null.
inline V3dModel* modelOf(const Vsprite* node) { return static_cast<V3dModel*>(node->m_model.get()); }

}  // namespace korvane
