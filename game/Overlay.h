// Screen marks laid over the battle that leave the frame's depth bytes as they were: the enemies' sight test
// reads those bytes (something drawn in front hides a tank), and a reticle or a hint must not hide one.
#pragma once
#include <cstdint>
#include <vector>

#include "scene/Vsprite.h"
#include "text/Vtext.h"

namespace korvane {

// Saves the top bytes of the rectangle it draws into and puts them back afterwards.
class DepthKeeper {
public:
    void save(const uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b);
    void restore(uint32_t* pixels, int32_t stride) const;

private:
    std::vector<uint8_t> m_depths;
    int32_t m_l = 0, m_t = 0, m_r = 0, m_b = 0;
};

template <class Node>
class Overlay : public Node {
public:
    using Node::Node;
    void draw(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b) override {
        m_keeper.save(pixels, stride, rows, l, t, r, b);
        Node::draw(pixels, stride, rows, l, t, r, b);
        m_keeper.restore(pixels, stride);
    }

private:
    DepthKeeper m_keeper;
};

using OverlaySprite = Overlay<Vsprite>;
using OverlayText = Overlay<Vtext>;

}  // namespace korvane
