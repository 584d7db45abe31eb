// Tracer puffs: start, fade over 384 ms, back to the pool.
#include "game/Tracer.h"

#include "game/FreePool.h"
#include "game/Shell.h"

namespace korvane {

namespace {

// The pools live for the whole run; they are never destroyed, so exit order does not matter.
FreePool<Tracer>& pool() {
    static FreePool<Tracer>* tracers = new FreePool<Tracer>();
    return *tracers;
}

constexpr int32_t kStartAlpha = 28672;
constexpr int32_t kLastAlpha = 4095;

}  // namespace

Tracer::Tracer() { m_world = make<Vmat>(); }

void Tracer::start(int32_t x, int32_t y, int32_t z, Vilib* pictures, int32_t scale) {
    setAlpha(kStartAlpha);
    m_gravity = 0;
    setPosition3(x, y, z);
    setPicture(pictures, kFirstFirePicture);
    setScale(scale);
}

bool Tracer::tick(int32_t dt) {
    m_alpha -= 2 * dt;
    if (m_alpha > kLastAlpha) return true;
    removeFromParent();
    freeTracer(this);
    return false;
}

Ref<Tracer> takeTracer() { return pool().take(); }
void freeTracer(Tracer* tracer) { pool().put(tracer); }
int32_t freeTracerCount() { return pool().count(); }
void clearTracerPool() { pool().clear(); }

}  // namespace korvane
