// The scene-graph node: a positioned picture, fill or gradient with children, drawn into a viewport's
// buffer inside dirty rectangles. Parent and child hold each other, so trees are taken apart explicitly.
#pragma once
#include <cstdint>

#include "image/Vilib.h"
#include "runtime/String.h"
#include "scene/Vmat.h"

namespace korvane {

// Space in pixels that addBelow leaves around a column of controls; the application sets it at start-up.
int32_t layoutMargin();
void setLayoutMargin(int32_t margin);

// The whole factor the interface (menus, text, the heads-up display) is drawn at on a screen `height`
// pixels high: one step per 300 pixels, at least 1; `requested` above 0 overrides it.
int32_t interfaceScale(int32_t height, int32_t requested);

// Nodes are always created with make<T>: removal holds counted references to the nodes it unlinks.
class Vsprite : public Vmat {
public:
    Vsprite();
    // Shows picture `index` of `library` with its hot spot at (x, y) whole pixels of `parent`.
    Vsprite(Vsprite* parent, Vilib* library, int32_t index, int32_t x, int32_t y);

    // Tree
    virtual void add(Vsprite* child);
    virtual void addTextBelow(Ref<Vsprite>& text, const String* chars);
    virtual void addBelow(Vsprite* child);
    virtual void addNumberTextBelow(Ref<Vsprite>& text, const String* chars, int32_t digits);
    virtual void addCentered(Vsprite* child);
    virtual void addTextCentered(Ref<Vsprite>& text, const String* chars);
    virtual void addBelowCentered(Vsprite* child);
    virtual void addNumberTextCentered(Ref<Vsprite>& text, const String* chars, int32_t digits);
    virtual void addRight(Vsprite* child, int32_t gap);
    virtual void append(Vsprite* child);

    // Geometry
    virtual void moveBy3(int32_t dx, int32_t dy, int32_t dz);
    virtual void moveBy(int32_t dx, int32_t dy);
    virtual void centerIn(int32_t l, int32_t t, int32_t r, int32_t b);
    virtual int32_t layoutSignature(int32_t x, int32_t y, int32_t scale);

    // Drawing: pixels is a buffer of `rows` rows of `stride` words; l, t, r, b clip (right, bottom exclusive).
    virtual void draw(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b);
    // Draws one child as drawChildren does: a group's children, else the child within its rectangle (a model
    // with the whole area, since it may reach beyond its rectangle).
    static void drawChild(Vsprite* child, uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t,
                          int32_t r, int32_t b);
    virtual void drawChildren(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r,
                              int32_t b);
    virtual void drawModel(Vsprite* node, int32_t l, int32_t t, int32_t r, int32_t b);
    virtual void fillRect(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b,
                          uint32_t colour, int32_t alpha);
    virtual void hLine(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t y, int32_t r,
                       uint32_t colour, int32_t alpha);
    virtual void invalidateTree();

    // Accessors and queries
    virtual int32_t getAlpha();
    virtual Ref<Vsprite> getFirstChild();
    virtual int32_t getHeight();
    virtual int32_t getTag();
    virtual int32_t getPictureIndex();
    virtual Ref<Vsprite> getParent();
    virtual int32_t getScale();
    virtual int32_t getWidth();
    virtual int32_t getX3();
    virtual int32_t getY3();
    virtual int32_t getZ3();
    virtual int32_t getX();
    virtual int32_t getY();
    virtual bool hasParent();
    virtual void removeFromParent();
    virtual bool hitTest(int32_t x, int32_t y, int32_t margin);
    virtual bool contains(int32_t x, int32_t y);

    // Dirty rectangles, pictures, children
    virtual void invalidateRect(int32_t l, int32_t t, int32_t r, int32_t b);
    virtual void invalidate();
    virtual void agePicture();
    virtual void remove(Vsprite* child);
    virtual void removeAll();
    virtual void removeAllDeep();
    // a and b are handed unchanged to the top viewport's redraw.
    virtual void redraw(int32_t a, int32_t b);
    virtual void place(int32_t parentX, int32_t parentY, int32_t parentScale);
    virtual void computeBounds(int32_t x, int32_t y, int32_t scale);

    // Setters
    virtual void setAlpha(int32_t alpha);
    virtual void setHotSpot(int32_t x, int32_t y);
    virtual void setFill(uint32_t colour);
    virtual void setGradient(uint32_t colour);
    virtual bool setBounds(int32_t l, int32_t t, int32_t r, int32_t b);
    virtual void setTag(int32_t tag);
    virtual void setPicture(Vilib* library, int32_t index);
    virtual void setPictureIndex(int32_t index);
    virtual void setScale(int32_t scale);
    virtual void setSize(int32_t width, int32_t height);
    virtual void setPosition3(int32_t x, int32_t y, int32_t z);
    virtual void setPosition(int32_t x, int32_t y);
    virtual void setPositionFixed(int32_t x, int32_t y);
    virtual void setDepth(int32_t depth);
    virtual void playSound(const String* name);
    virtual void playSoundSpaced(const String* name, int32_t interval);

    // The 3D model (a V3dModel, which lives above this folder); drawn by the nearest enclosing view.
    Ref<Object> m_model;
    int32_t m_alpha = kFixedOne;
    Ref<Vsprite> m_firstChild;
    Ref<Vsprite> m_parent;
    Ref<Vsprite> m_next;
    uint32_t m_fill = 0;
    uint32_t m_gradient = 0;
    int32_t m_signature = 0;
    int32_t m_angleY = 0;
    int32_t m_angleZ = 0;
    int32_t m_angleX = 0;
    int32_t m_tag = 0;
    Ref<Vilib> m_pictures;
    int32_t m_picture = -1;
    Ref<Vmat> m_world;
    int32_t m_scale = kFixedOne;
    int32_t m_drawScale = 0;
    int32_t m_maxScale = 0x7FFFFFFF;
    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_right = 0;
    int32_t m_bottom = 0;
    int32_t m_drawX = 0;
    int32_t m_drawY = 0;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_depth = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_hotX = 0;
    int32_t m_hotY = 0;
    int32_t m_x3 = 0;
    int32_t m_y3 = 0;
    int32_t m_z3 = 0;
    // Anything the node's owner wants kept alive exactly as long as the node.
    Ref<Object> m_keepAlive;
};

// Takes a node that is done with off the screen and apart: parents and children hold each other, so a
// closed screen, menu or vehicle would otherwise never be freed. A null node is left alone.
void discardTree(Vsprite* node);

}  // namespace korvane
