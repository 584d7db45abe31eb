// Binding a texture to a picture's texels.
#include "engine3d/V3dTexture.h"

namespace korvane {

namespace {

// log2 of a power of two, else -1.
int32_t exactLog2(int32_t n) {
    if (n <= 0 || (n & (n - 1)) != 0) return -1;
    int32_t log = 0;
    while ((1 << log) < n) ++log;
    return log;
}

}  // namespace

void V3dTexture::setPixels(const String* name, IntArray pixels, int32_t width, int32_t height, bool transparent) {
    m_name = const_cast<String*>(name);
    m_pixels = std::move(pixels);
    m_texWidth = width;
    m_texHeight = height;
    m_transparent = transparent ? 1 : 0;
    const int32_t log = exactLog2(width);
    // A stale size from an earlier binding would address past the new texels, so it is reset.
    m_sizeLog2 = (width == height && log >= 0) ? log : 0;
}

}  // namespace korvane
