// The frame step of the physics world: update pass, sub-steps, the pair walk and the retry rule.
#include "physics/Vphysics.h"

#include <algorithm>

namespace korvane {

namespace {

bool movesOnGround(const Vphob* object) { return object->m_vel->m_x != 0 || object->m_vel->m_z != 0; }

bool boxesOverlap(const Vphob* a, const Vphob* b) {
    return std::max(a->m_minZ, b->m_minZ) < std::min(a->m_maxZ, b->m_maxZ) &&
           std::max(a->m_minX, b->m_minX) < std::min(a->m_maxX, b->m_maxX);
}

}  // namespace

Vphysics::~Vphysics() { emptyList(); }

void Vphysics::add(Vphob* object) {
    object->m_nextInWorld = m_head;
    m_head = object;
}

void Vphysics::clear() {
    for (Vphob* object = m_head; object != nullptr; object = object->m_nextInWorld) object->release();
    emptyList();
}

bool Vphysics::find(Vphob* object) {
    for (Vphob* current = m_head; current != nullptr; current = current->m_nextInWorld) {
        if (current == object) return true;
    }
    return false;
}

void Vphysics::clearExcept(Vphob* keep) {
    for (Vphob* object = m_head; object != nullptr; object = object->m_nextInWorld) {
        if (object != keep) object->removeAllDeep();
    }
    emptyList();
}

int32_t Vphysics::count() const {
    int32_t n = 0;
    for (const Vphob* object = m_head; object != nullptr; object = object->m_nextInWorld) ++n;
    return n;
}

// Unlinks one object at a time, so a long list is not freed by a deep chain of releases.
void Vphysics::emptyList() {
    Ref<Vphob> object = m_head;
    m_head = nullptr;
    while (object != nullptr) {
        Ref<Vphob> next = object->m_nextInWorld;
        object->m_nextInWorld = nullptr;
        object = next;
    }
}

void Vphysics::step(int32_t ms) {
    if (ms < 1 || ms > kMaxFrameMs) ms = kMaxFrameMs;
    int32_t remaining = ms * kPhysicsTicksPerMs;
    updatePass(remaining);
    int32_t retries = 0;
    while (remaining > 0) {
        int32_t dt = std::min(remaining, kMaxSubStep);
        for (Vphob* object = m_head; object != nullptr; object = object->m_nextInWorld) object->save();
        for (;;) {
            const int32_t allowed = attempt(dt);
            if (allowed >= dt) {
                remaining -= dt;
                break;
            }
            for (Vphob* object = m_head; object != nullptr; object = object->m_nextInWorld) object->restore();
            if (++retries > kMaxRetries) {
                remaining = 0;
                break;
            }
            dt = allowed;
        }
    }
    for (Vphob* object = m_head; object != nullptr; object = object->m_nextInWorld) object->afterStep();
}

// Objects whose tick returns false leave the world; the rest get this frame's forces.
void Vphysics::updatePass(int32_t dt) {
    Vphob* previous = nullptr;
    Ref<Vphob> object = m_head;
    while (object != nullptr) {
        Ref<Vphob> next = object->m_nextInWorld;
        if (object->tick(dt)) {
            object->prepareForces();
            previous = object;
        } else {
            unlink(previous, object);
        }
        object = next;
    }
}

// A tick may add objects at the head, so with no known predecessor the head is searched again.
void Vphysics::unlink(Vphob* previous, Vphob* object) {
    if (previous == nullptr && m_head.get() != object) {
        previous = m_head;
        while (previous != nullptr && previous->m_nextInWorld.get() != object) previous = previous->m_nextInWorld;
        if (previous == nullptr) return;
    }
    Ref<Vphob> next = object->m_nextInWorld;
    object->m_nextInWorld = nullptr;
    if (previous == nullptr) {
        m_head = next;
    } else {
        previous->m_nextInWorld = next;
    }
}

// Integrates every object by dt and returns the time the collision hooks allow (at least 1).
int32_t Vphysics::attempt(int32_t dt) {
    for (Vphob* object = m_head; object != nullptr; object = object->m_nextInWorld) object->integrate(dt);
    int32_t allowed = dt;
    for (Vphob* a = m_head; a != nullptr; a = a->m_nextInWorld) {
        if (a->m_gravity == 0) continue;
        allowed = collidePairs(a, allowed, dt);
        allowed = std::min(allowed, a->collideWorld(dt));
    }
    return std::max(allowed, 1);
}

// Only the newer object of a pair is asked, with the older one as the argument.
int32_t Vphysics::collidePairs(Vphob* a, int32_t allowed, int32_t dt) {
    const bool aMoves = movesOnGround(a);
    for (Vphob* b = a->m_nextInWorld; b != nullptr; b = b->m_nextInWorld) {
        if (b->m_gravity == 0 || !(aMoves || movesOnGround(b)) || !boxesOverlap(a, b)) continue;
        allowed = std::min(allowed, a->collide(b, dt));
    }
    return allowed;
}

}  // namespace korvane
