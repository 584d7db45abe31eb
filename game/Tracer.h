// A short-lived fading puff that a flying shell drops at its position every frame.
#pragma once
#include <cstdint>

#include "physics/Vphob.h"

namespace korvane {

class Tracer : public Vphob {
public:
    Tracer();

    bool tick(int32_t dt) override;

    virtual void start(int32_t x, int32_t y, int32_t z, Vilib* pictures, int32_t scale);

    Ref<Tracer> m_nextFree;
};

Ref<Tracer> takeTracer();
void freeTracer(Tracer* tracer);
int32_t freeTracerCount();
void clearTracerPool();

}  // namespace korvane
