// The picture library: header, records across part files, decoding and the eviction clock.
#include "image/Vilib.h"

namespace korvane {

Vilib::Vilib(Ref<Object> owner, const char* name) : m_owner(std::move(owner)) { load(name); }

Vilib::~Vilib() { close(); }

void Vilib::close() {
    if (m_stream) m_stream->close();
    m_stream = nullptr;
}

void Vilib::dropPicture(int32_t index) {}

int32_t Vilib::drawPicture(int32_t index, uint32_t* pixels, int32_t stride, int32_t rows, int32_t l, int32_t t,
                           int32_t r, int32_t b, int32_t x, int32_t y, int32_t scale, int32_t depth, int32_t alpha) {
    Ref<Vpicture> picture = getPicture(index);
    if (!picture) return 0;
    picture->blit(pixels, stride, rows, l, t, r, b, x, y, scale, depth, alpha);
    return 1;
}

int32_t Vilib::freeMemory(int32_t bytes) { return 0; }

void Vilib::forget(int32_t index) {}

Ref<Vpicture> Vilib::getPicture(int32_t index) { return nullptr; }

int32_t Vilib::indexOf(const char* name) { return -1; }

void Vilib::load(const char* name) {}

void Vilib::preload(int32_t from, int32_t to) {}

int32_t Vilib::readNumber() { return -1; }

void Vilib::dropRange(int32_t from, int32_t to) {}

}  // namespace korvane
