// A battle-like picture whose camera moves every frame, for the frame benchmark and the tests that draw it
// on several threads: the generated map and pictures, tanks of the model file standing ahead, and a
// heads-up display of a panel, a picture and a line of text drawn over them. Built from the data
// directory; ready() is false where it holds no data.
#pragma once
#include <cstdint>
#include <string>

#include "engine3d/ModelRegistry.h"
#include "engine3d/V3dView.h"
#include "engine3d/Vterrain.h"
#include "runtime/Runtime.h"
#include "runtime/String.h"
#include "text/Vfont.h"
#include "text/Vtext.h"
#include "vector/MapQuery.h"
#include "vector/Vswf.h"

namespace korvane::bench {

// Virtual clock over the data directory; presents go nowhere; the drawing threads and render scale are the
// scene's to choose.
class SceneHost : public Host {
public:
    int32_t tickCount() override { return m_now; }
    void sleep(int32_t ms) override { m_now += ms; }
    const char* programDirectory() override { return m_directory.c_str(); }
    void present(Vdisplay*, const uint32_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    Workers& workers() override { return m_workers != nullptr ? *m_workers : serialWorkers(); }
    int32_t renderScale() override { return m_renderScale; }

    int32_t m_now = 0;
    std::string m_directory = std::string(KORVANE_DATA_DIR) + "/";
    Workers* m_workers = nullptr;
    int32_t m_renderScale = 1;
};

class MovingScene {
public:
    static constexpr int32_t kUnit = 65536;

    MovingScene(SceneHost& host, int32_t width, int32_t height) {
        setHost(&host);
        resetRuntime();
        loadModels("p3d");
        m_font = make<Vfont>();
        m_font->loadFont(literal("f13.bin"));
        m_screen = make<V3dView>();
        m_screen->setSize(width, height);
        m_screen->setDisplay(make<Vdisplay>());
        m_pictures = make<Vilib>(Ref<Object>(m_screen), "app");
        m_map = make<VpolyTerrain>();
        make<Vswf>()->loadMap(m_map, "layout", 512, 512, 13007, 64, 0);
        if (m_map->m_styleCount <= 1) return;
        m_map->setStyleColour(0, m_map->m_styleColour[1]);
        for (int32_t s = 0; s < m_map->m_styleCount; ++s) m_map->setStyleTexture(s, m_pictures, 2);
        m_map->buildHeights();
        buildTerrain(width, height);
        buildTanks();
        buildHud(width, height);
        m_ready = true;
    }
    ~MovingScene() {
        m_screen->removeAllDeep();
        m_screen->dispose();
        if (m_terrain) m_terrain->dispose();
        clearModels();
        m_pictures->close();
        setHost(nullptr);
    }
    MovingScene(const MovingScene&) = delete;
    MovingScene& operator=(const MovingScene&) = delete;

    bool ready() const { return m_ready; }

    // Frame n: the camera a little further along its arc, turned a little more, then the redraw. The arc
    // starts again every kCycle frames, so that any run of frames costs about the same.
    static constexpr int32_t kCycle = 64;
    [[gnu::noinline]] void frame(int32_t n) {
        n %= kCycle;
        const int32_t heading = 1200 + 150 * n;
        m_terrain->setHeading(heading);
        const int32_t x = (150 * kUnit) + n * (kUnit / 5), z = (140 * kUnit) - n * (kUnit / 7);
        m_terrain->setPosition3(x, mapHeightAt(m_map, x, z) + 382270, z);
        m_screen->setPosition3(m_terrain->m_x3, m_terrain->m_y3, m_terrain->m_z3);
        m_screen->m_angleY = -heading;
        m_screen->redraw(0, 0);
    }

    Vterrain* terrain() const { return m_terrain; }
    const uint32_t* pixels() const { return reinterpret_cast<const uint32_t*>(m_screen->m_pixels.data()); }
    int32_t pixelCount() const { return m_screen->m_width * m_screen->m_height; }

    uint64_t hash() const {
        uint64_t h = 0xcbf29ce484222325ull;
        for (int32_t i = 0; i < pixelCount(); ++i) h = (h ^ pixels()[i]) * 0x100000001b3ull;
        return h;
    }

private:
    void buildTerrain(int32_t width, int32_t height) {
        m_screen->applySize();
        m_terrain = make<Vterrain>();
        m_terrain->setSize(width, height);
        m_terrain->m_map = m_map;
        m_terrain->m_textures = m_pictures;
        m_terrain->m_focal = m_screen->m_focal;
        m_terrain->setHorizonRow(height >> 3);
        m_terrain->setPosition3(150 * kUnit, mapHeightAt(m_map, 150 * kUnit, 140 * kUnit) + 382270, 140 * kUnit);
        m_terrain->setSky(0x005995, 0x3399FF);
        m_terrain->setDepth(0x7FFFFFFF);
        m_terrain->m_render = 1;
        m_screen->add(m_terrain);
        m_map->heightCells();
    }

    // Three tanks of hull, turret and gun ahead of the camera's arc, 12, 22 and 32 units off (the game's
    // camera follows the player's tank 10 units behind it), at the ground's height.
    void buildTanks() {
        static const char* const kParts[] = {"T34_Tank", "Turret2", "Gun2", "Tiger_Tank", "Turret", "gun_ti"};
        for (int32_t tank = 0; tank < 3; ++tank) {
            Ref<Vsprite> group = make<Vsprite>();
            const int32_t x = (146 + 4 * tank) * kUnit, z = (128 - 10 * tank) * kUnit;
            group->setPosition3(x, mapHeightAt(m_map, x, z), z);
            for (int32_t part = 0; part < 3; ++part) {
                Ref<Vsprite> node = m_screen->newModelNode(kParts[(tank & 1) * 3 + part]);
                group->append(node);
            }
            m_screen->add(group);
        }
    }

    // A translucent panel along the bottom with the radar's face and a line of text on it.
    void buildHud(int32_t width, int32_t height) {
        Ref<Vsprite> panel = make<Vsprite>();
        panel->setSize(width, height / 8);
        panel->setPosition(0, height - height / 8);
        panel->setFill(0x80203040);
        m_screen->add(panel);
        make<Vsprite>(m_screen, m_pictures, 45, 8, height - height / 8 - 64);
        Ref<Vtext> text = make<Vtext>();
        text->setFont(m_font, literal("Enemy 5  Fuel 100  Rounds 40"));
        text->setPosition(80, height - height / 8 + 4);
        m_screen->add(text);
    }

    bool m_ready = false;
    Ref<Vfont> m_font;
    Ref<V3dView> m_screen;
    Ref<Vilib> m_pictures;
    Ref<VpolyTerrain> m_map;
    Ref<Vterrain> m_terrain;
};

}  // namespace korvane::bench
