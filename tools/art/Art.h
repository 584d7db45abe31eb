// The pictures of the game's picture library "app", drawn by our own procedural generators.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace korvane::art {

struct Picture {
    std::string name;
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB, straight (not premultiplied) alpha
    bool runLength = false;      // run-length record, else JPEG (+ alpha mask when not opaque)
};

std::vector<Picture> makeAppPictures();  // library "app" in index order: 0..50, then the model textures

}  // namespace korvane::art
