// The physics world: a list of physical objects stepped every frame in sub-steps of at most 16 ms, with
// candidate collisions found by swept ground-plane boxes and answered by the objects themselves.
#pragma once
#include <cstdint>

#include "physics/Vphob.h"
#include "runtime/Fixed.h"

namespace korvane {

// Longest sub-step in physics time (16 ms).
constexpr int32_t kMaxSubStep = 512;
// Frame times outside 1..kMaxFrameMs are taken as this many milliseconds.
constexpr int32_t kMaxFrameMs = 200;
// Shortened retries allowed in one step before the rest of the frame is dropped.
constexpr int32_t kMaxRetries = 1000;

class Vphysics : public V {
public:
    ~Vphysics() override;

    // New objects go to the head: the list runs from the newest object to the oldest.
    virtual void add(Vphob* object);
    virtual void clear();
    // Whether the object is in the world; the world is not changed.
    virtual bool find(Vphob* object);
    virtual void clearExcept(Vphob* keep);
    virtual void step(int32_t ms);

    // Number of objects in the world (state log, heads-up display).
    int32_t count() const;

    Ref<Vphob> m_head;

private:
    void updatePass(int32_t dt);
    void unlink(Vphob* previous, Vphob* object);
    int32_t attempt(int32_t dt);
    int32_t collidePairs(Vphob* a, int32_t allowed, int32_t dt);
    void emptyList();
};

}  // namespace korvane
