// Shape files written by our map writer into a temporary program directory and read back by the game.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Runtime.h"
#include "tests/support/FakeHost.h"
#include "tools/map/ShapeWriter.h"
#include "vector/Vswf.h"
#include "vector/VpolyTerrain.h"

namespace korvane::test {

class MapFixture {
public:
    MapFixture() {
        m_host.m_directory = makeTempDirectory();
        resetRuntime();
    }
    ~MapFixture() { std::filesystem::remove_all(m_host.m_directory); }

    void writeBytes(const std::vector<uint8_t>& bytes, const char* name = "layout") {
        writeFile(m_host.m_directory + name, bytes);
    }

    // A file of the given fill colours and paths on a frame of 8192 twips (1 twip = 1/16 map pixel).
    void writeShapes(const std::vector<uint32_t>& colours, const std::vector<tools::ShapePath>& paths) {
        writeBytes(tools::ShapeWriter().write(8192, colours, paths));
    }

    Ref<VpolyTerrain> load(int32_t edgeCapacity = 64, int32_t styles = 64) {
        Ref<VpolyTerrain> map = make<VpolyTerrain>();
        m_reader = make<Vswf>();
        m_reader->loadMap(map, "layout", 512, 512, edgeCapacity, styles, 0);
        return map;
    }

    // A closed axis-aligned rectangle (twips), drawn clockwise on the screen, filled with `inside`.
    static tools::ShapePath rectangle(int32_t l, int32_t t, int32_t r, int32_t b, int32_t inside, int32_t outside = 0) {
        return {l, t, outside, inside, {{false, 0, 0, r, t}, {false, 0, 0, r, b}, {false, 0, 0, l, b}, {false, 0, 0, l, t}}};
    }

    FakeHost m_host;
    Ref<Vswf> m_reader;
};

}  // namespace korvane::test
