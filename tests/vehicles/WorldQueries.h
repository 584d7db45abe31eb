// Lookups over the physics world's objects shared by the vehicle tests.
#pragma once
#include "game/Shell.h"
#include "game/Tank.h"
#include "physics/Vphysics.h"

namespace korvane::test {

// The first object of type T in the world, or null.
template <class T>
T* findInWorld(Vphysics* world) {
    for (Vphob* object = world->m_head; object != nullptr; object = object->m_nextInWorld) {
        if (auto* found = dynamic_cast<T*>(object)) return found;
    }
    return nullptr;
}

// A shell of that tank still in the world, or null.
inline Shell* shellOf(Vphysics* world, Tank* owner) {
    for (Vphob* object = world->m_head; object != nullptr; object = object->m_nextInWorld) {
        auto* shell = dynamic_cast<Shell*>(object);
        if (shell != nullptr && shell->m_owner.get() == owner) return shell;
    }
    return nullptr;
}

// After a physics step: the keys pressed this frame (each tank's m_key) are spent.
inline void clearPressedKeys(Vphysics* world) {
    for (Vphob* object = world->m_head; object != nullptr; object = object->m_nextInWorld) {
        if (auto* tank = dynamic_cast<Tank*>(object)) tank->m_key = 0;
    }
}

}  // namespace korvane::test
