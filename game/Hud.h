// The heads-up display of a battle: the status panel with its four numbers, the radar with one blip per
// enemy vehicle, and the two key-label menus (driving and aiming) with their placement on the screen.
#pragma once
#include <cstdint>

#include "game/Tank.h"
#include "game/Truck.h"
#include "physics/Vphysics.h"
#include "text/Vtext.h"
#include "ui/Vmenu.h"

namespace korvane {

// Opacity of a highlighted status line, and the level a line fades down to.
constexpr int32_t kLineLit = kFixedOne;
constexpr int32_t kLineRest = 16384;
constexpr uint32_t kPanelColour = 0x80606080;
// Picture of the radar face, 64 pixels wide.
constexpr int32_t kRadarPicture = 45;
constexpr int32_t kRadarWidth = 64;

class Hud : public Object {
public:
    // Builds the status panel, the radar and both key-label menus: picture buttons of `buttonSize` pixels,
    // or text items when it is 0. `touch` shows the labels without their key names.
    virtual void build(Vilib* pictures, int32_t buttonSize, bool touch);
    // One step of a status line's fading: its opacity drops by 4 per ms, not below the rest level.
    virtual void fadeItem(Vsprite* item, int32_t frameTime);
    // Appends an icon line to the status panel; the text node shows a two-digit number.
    virtual Ref<Vtext> addStatusLine(Vilib* pictures, int32_t picture);
    // Brings the panel up when a value changed or is low, hands out the truck's supplies, and takes the
    // panel down on a key press once everything has settled.
    virtual void updateStatus(Vsprite* screen, Tank* player, Truck* truck, int32_t enemiesLeft, bool keyPressed,
                              int32_t frameTime);
    // The real numbers on the panel before the battle's first frame is revealed; the first update still
    // treats them as new.
    virtual void previewStatus(Tank* player, int32_t enemiesLeft);
    // A blip on the radar for a vehicle of tag 2 (enemy tank) or 3 (the truck).
    virtual void registerBlip(Vsprite* vehicle, int32_t tag);
    // Places one blip per tagged object of the world around the player, turned to the view's heading.
    virtual void updateRadar(Vphysics* world, Tank* player, int32_t spawnSide, int32_t viewHeading);
    // setPosition on every child of the node carrying the tag.
    virtual void moveTagged(Vsprite* node, int32_t tag, int32_t x, int32_t y);
    // The active key-label menu: the aiming set while aiming, else the driving set.
    virtual Vmenu* legend(bool aiming);
    // Puts the active menu, the status panel and the radar on or off the screen and places the menu.
    virtual void layoutHud(Vsprite* screen, bool aiming);
    virtual void hideLegend(Vsprite* screen, bool aiming);
    // The desktop's display: no key labels (its keys are a PC's), the panel and the radar at the
    // interface's scale, the radar in the top right corner.
    void layoutDesktop(Vsprite* screen);
    // Takes both key-label menus off the screen.
    virtual void removeLegends();
    // Opacity of the picture buttons (the winter maps need them stronger).
    virtual void setButtonAlpha(int32_t alpha);

    Ref<Vsprite> m_statusPanel;
    Ref<Vtext> m_enemyLine;
    Ref<Vtext> m_roundsLine;
    Ref<Vtext> m_fuelLine;
    Ref<Vtext> m_armorLine;
    Ref<Vsprite> m_radar;
    Ref<Vmenu> m_driveLegend;
    Ref<Vmenu> m_aimLegend;
    bool m_legendShown = false;
    // Side of a touch button; 0 for text labels.
    int32_t m_buttonSize = 0;
    bool m_previewed = false;

private:
    Ref<Vmenu> buildLegend(bool aiming, bool touch);
    void setNumbers(Tank* player, int32_t enemiesLeft);
    void fitPanel();
    void addToScreen(Vsprite* screen, Vsprite* node);
};

// The value the armour line shows: 50 less the damage, within 0..99.
int32_t armorShown(int32_t damage);

}  // namespace korvane
