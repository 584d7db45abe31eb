// The convoy truck: drives from goal point to goal point around the player's tank; shot, it counts as a
// kill; rammed, it tips over and hands its supplies to the player; gone for a while, it comes back.
#pragma once
#include <cstdint>

#include "game/Tank.h"

namespace korvane {

class Truck : public Tank {
public:
    int32_t collide(Vphob* other, int32_t dt) override;
    bool tick(int32_t dt) override;
    void respawn() override;

    uint8_t m_disabled = 0;
    // Loads still to hand out; -1 before the truck was rammed.
    int32_t m_supplies = -1;

private:
    bool waiting();
    bool needed();
    bool drive(int32_t dt);
    void steer(int32_t dt);
    bool leave();
};

// The convoy truck of a battle, hunting around the player's tank and waiting to appear.
Ref<Truck> createTruck(GameState* game, Tank* player);

// Hands the next supply load to the player when one is due (about every 205 ms while loads remain).
void transferSupplies(Truck* truck, Tank* player);

}  // namespace korvane
