// The ray caster keeps each ground style's texels for a whole picture; a library that frees a picture
// while decoding another (as it does when memory runs short) must not leave it drawing freed texels.
#include <gtest/gtest.h>

#include <vector>

#include "engine3d/Vterrain.h"
#include "tests/vector/MapFixture.h"

namespace korvane::test {
namespace {

constexpr int32_t kWidth = 96, kHeight = 128;

// Two 64 x 64 pictures. When `evicting`, every lookup hands out a fresh copy of the picture asked for
// and frees the texels of the copies handed out before, as a library short of memory would.
class TwoPictures : public Vilib {
public:
    explicit TwoPictures(bool evicting) : Vilib(nullptr, "none"), m_evicting(evicting) {
        for (int32_t k = 0; k < 2; ++k) m_kept[k] = copyOf(k);
    }
    Ref<Vpicture> getPicture(int32_t index) override {
        if (index < 0 || index > 1) return nullptr;
        if (!m_evicting) return m_kept[index];
        for (Ref<Vpicture>& old : m_handedOut) old->m_pixels.reset();
        m_handedOut.push_back(copyOf(index));
        return m_handedOut.back();
    }

private:
    static Ref<Vpicture> copyOf(int32_t index) {
        Ref<Vpicture> picture = make<Vpicture>();
        picture->m_width = picture->m_height = 64;
        picture->m_pixels = allocInt(64 * 64);
        for (uint32_t i = 0; i < 64 * 64; ++i)
            picture->m_pixels[i] = static_cast<int32_t>(((i + 977u * index) * 2654435761u) >> 8);
        return picture;
    }
    bool m_evicting;
    Ref<Vpicture> m_kept[2];
    std::vector<Ref<Vpicture>> m_handedOut;
};

// Narrow stripes of two ground styles, each with its own picture, seen across the stripes.
std::vector<uint32_t> render(bool evicting) {
    MapFixture fixture;
    std::vector<tools::ShapePath> paths = {MapFixture::rectangle(0, 0, 8192, 8192, 1)};
    for (int32_t left = 0; left < 8192; left += 256) paths.push_back(MapFixture::rectangle(left, 0, left + 96, 8192, 2, 1));
    fixture.writeShapes({0x003000, 0x203000}, paths);
    Ref<VpolyTerrain> map = fixture.load(4096, 64);
    Ref<TwoPictures> library = make<TwoPictures>(evicting);
    for (int32_t s = 0; s < map->m_styleCount; ++s) map->setStyleTexture(s, library, s % 2);
    map->buildHeights();
    Ref<Vterrain> view = make<Vterrain>();
    view->setSize(kWidth, kHeight);
    view->m_focal = ((kWidth >> 1) * 0x1C000) >> 15;
    view->m_map = map;
    view->m_textures = library;
    view->setHorizonRow(kHeight >> 3);
    view->setPosition3(128 * 65536, 0, 128 * 65536);
    view->setHeading(4096);
    view->setHeightAboveGround(382270);
    view->setSky(0x005995, 0x3399FF);
    view->renderTerrain(view->ownImage(), kWidth, kHeight, 0, 0, kWidth, kHeight);
    std::vector<uint32_t> pixels(view->ownImage(), view->ownImage() + kWidth * kHeight);
    view->dispose();
    return pixels;
}

TEST(EvictedGroundTexture, IsLookedUpAgainInsteadOfDrawnFromFreedTexels) {
    const std::vector<uint32_t> kept = render(false);
    const std::vector<uint32_t> evicted = render(true);
    // Both styles show, so the render changed style and looked pictures up again.
    int32_t ground = 0;
    for (const uint32_t p : kept) ground += p >> 24 != 0xFF;
    ASSERT_GT(ground, kWidth * kHeight / 4);
    int32_t differing = 0;
    for (size_t i = 0; i < kept.size(); ++i) differing += kept[i] != evicted[i];
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace korvane::test
