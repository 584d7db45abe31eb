// What tells a player where things are and what to do: the marks over the whole-battlefield map (the
// player, the enemies as the radar shows them, the truck, the fords), and a one-line hint in the sky's top
// rows, clear of the view's middle where targets stand (deep water and the nearest ford, rounds running
// short, the tutorial's steps).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/Tank.h"
#include "game/Truck.h"
#include "text/Vtext.h"
#include "vector/VpolyTerrain.h"

namespace korvane {

// A ford's middle, in raw units.
struct Ford {
    int32_t x = 0;
    int32_t z = 0;
};

// The fords of the map: the bands of ford gravel (the level's water code + 3) across the river's middle
// strip, north to south.
std::vector<Ford> findFords(VpolyTerrain* map, int32_t waterCode);
// "Deep water! Ford 35 units north": the ford nearest to (x, z) and which way it lies.
std::string fordWarning(const std::vector<Ford>& fords, int32_t x, int32_t z);

constexpr const char* kTruckHint = "Few rounds: ram the supply truck";

// One line of advice at a time, on the screen until its time is up.
class HintLine : public Object {
public:
    void build();
    // Shows the text for `ms`; an empty text shows nothing.
    void show(Vsprite* screen, const std::string& text, int32_t ms);
    // Counts the shown line's time down and takes it off once it is up; places it at the top of the screen
    // at the interface's scale, below `above` (the aim readout) while that is on the screen.
    void update(Vsprite* screen, int32_t frameMs, Vsprite* above);
    void hide();
    bool shown() const { return m_left > 0; }
    const std::string& text() const { return m_text; }

private:
    Ref<Vtext> m_node;
    std::string m_text;
    int32_t m_left = 0;
};

// Dots over the whole-battlefield map and a label at each ford.
class MapMarks : public Object {
public:
    void build(const std::vector<Ford>& fords);
    // Places the marks by the map's position and scale (17.15 pixels per half unit).
    void update(Vsprite* screen, Vsprite* map, Tank* player, Vphysics* world);
    void hide();

private:
    Ref<Vsprite> dot(size_t index, uint32_t colour, int32_t size);

    std::vector<Ford> m_fords;
    std::vector<Ref<Vsprite>> m_dots;
    std::vector<Ref<Vtext>> m_labels;
    size_t m_used = 0;
};

}  // namespace korvane
