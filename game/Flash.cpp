// Muzzle flashes: animate through pictures 17 to 29, one per 64 ms, then back to the pool.
#include "game/Flash.h"

#include "game/FreePool.h"
#include "game/Shell.h"

namespace korvane {

namespace {

FreePool<Flash>& pool() {
    static FreePool<Flash>* flashes = new FreePool<Flash>();
    return *flashes;
}

constexpr int32_t kPictureTime = 2048;

}  // namespace

Flash::Flash() {
    m_scale = 1365 / kFireDetail;
    m_gravity = 0;
    m_world = make<Vmat>();
}

bool Flash::tick(int32_t dt) {
    m_animTime += dt;
    while (m_animTime >= 1) {
        const int32_t picture = m_picture;
        m_animTime -= kPictureTime;
        if (picture == kLastFirePicture) {
            removeFromParent();
            freeFlash(this);
            return false;
        }
        setPicture(m_pictures, picture + 1);
    }
    return true;
}

// A recycled flash starts its animation afresh.
Ref<Flash> takeFlash() {
    Ref<Flash> flash = pool().take();
    flash->m_animTime = 0;
    return flash;
}

void freeFlash(Flash* flash) { pool().put(flash); }
int32_t freeFlashCount() { return pool().count(); }
void clearFlashPool() { pool().clear(); }

}  // namespace korvane
