// The muzzle flash shown where a shell leaves the gun: pictures 17 to 29 at 64 ms each.
#pragma once
#include <cstdint>

#include "physics/Vphob.h"

namespace korvane {

class Flash : public Vphob {
public:
    Flash();

    bool tick(int32_t dt) override;

    int32_t m_animTime = 0;
    Ref<Flash> m_nextFree;
};

Ref<Flash> takeFlash();
void freeFlash(Flash* flash);
int32_t freeFlashCount();
void clearFlashPool();

}  // namespace korvane
