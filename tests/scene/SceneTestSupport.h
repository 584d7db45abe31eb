// Helpers shared by the scene tests: a picture library whose pictures and draw calls are in memory.
#pragma once
#include <array>
#include <vector>

#include "image/Vilib.h"
#include "scene/Viewport.h"

namespace korvane::test {

struct PictureDraw {
    int32_t index, l, t, r, b, x, y, scale, depth, alpha;
};

class FakeLibrary : public Vilib {
public:
    FakeLibrary() : Vilib(nullptr, "fake") {}

    // Adds a picture of the given size and hot spot; returns its index.
    int32_t addPicture(int16_t width, int16_t height, int16_t hotX, int16_t hotY) {
        Ref<Vpicture> picture = make<Vpicture>();
        picture->m_width = width;
        picture->m_height = height;
        picture->m_hotX = hotX;
        picture->m_hotY = hotY;
        m_pictures.push_back(picture);
        return static_cast<int32_t>(m_pictures.size()) - 1;
    }

    Ref<Vpicture> getPicture(int32_t index) override {
        if (index < 0 || index >= static_cast<int32_t>(m_pictures.size())) return nullptr;
        m_pictures[index]->m_used = 1;
        return m_pictures[index];
    }

    int32_t drawPicture(int32_t index, uint32_t*, int32_t, int32_t, int32_t l, int32_t t, int32_t r, int32_t b,
                        int32_t x, int32_t y, int32_t scale, int32_t depth, int32_t alpha) override {
        m_draws.push_back({index, l, t, r, b, x, y, scale, depth, alpha});
        return 1;
    }

    void agePicture(int32_t index) override { m_aged.push_back(index); }

    std::vector<Ref<Vpicture>> m_pictures;
    std::vector<int32_t> m_aged;
    std::vector<PictureDraw> m_draws;
};

// A placed top viewport of the given size whose initial full-size dirty rectangle has been taken.
inline Ref<Viewport> makeScreen(int32_t width, int32_t height) {
    Ref<Viewport> screen = make<Viewport>();
    screen->setSize(width, height);
    screen->place(0, 0, kFixedOne);
    screen->m_dirtyCount = 0;
    return screen;
}

using Rect = std::array<int32_t, 4>;

// The stored dirty rectangles of a viewport, in list order.
inline std::vector<Rect> dirtyRects(const Viewport& view) {
    std::vector<Rect> rects;
    for (int32_t i = 0; i < view.m_dirtyCount; i += 4) {
        rects.push_back({view.m_dirty[i], view.m_dirty[i + 1], view.m_dirty[i + 2], view.m_dirty[i + 3]});
    }
    return rects;
}

// A node with a size and a position in whole pixels.
inline Ref<Vsprite> makeBox(int32_t x, int32_t y, int32_t width, int32_t height) {
    Ref<Vsprite> box = make<Vsprite>();
    box->setSize(width, height);
    box->setPosition(x, y);
    return box;
}

}  // namespace korvane::test
