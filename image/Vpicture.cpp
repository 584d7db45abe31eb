// Drawing a decoded picture into a viewport's pixel buffer.
#include "image/Vpicture.h"

namespace korvane {

void Vpicture::blit(uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t, int32_t r, int32_t b,
                    int32_t x, int32_t y, int32_t scale, int32_t depth, int32_t alpha) {}

}  // namespace korvane
