// A model texture: the name of its picture and, once bound, the picture's texels.
#pragma once
#include <cstdint>

#include "runtime/Array.h"
#include "runtime/String.h"

namespace korvane {

class V3dTexture : public Object {
public:
    virtual void setPixels(const String* name, IntArray pixels, int32_t width, int32_t height, bool transparent);

    Ref<String> m_name;
    int32_t m_sizeLog2 = 0;
    int32_t m_repeatShift = 0;
    uint8_t m_transparent = 0;
    int32_t m_texWidth = 0;
    int32_t m_texHeight = 0;
    IntArray m_pixels;
};

// A face material: a texture, or else a colour.
class V3dMaterial : public Object {
public:
    uint32_t m_color = 0;
    Ref<String> m_name;
    uint8_t m_flat = 0;
    Ref<V3dTexture> m_texture;
};

}  // namespace korvane
