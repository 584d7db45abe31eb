// The application object: the top of the scene and the game thread's body (start-up, the campaign
// screens, one battle after another, the end of the game).
#pragma once
#include <atomic>
#include <cstdint>

#include "engine3d/V3dView.h"
#include "game/Battle.h"
#include "image/Vilib.h"
#include "runtime/Array.h"
#include "text/Vfont.h"

namespace korvane {

class App : public V3dView, public BattleScreens {
public:
    App();
    ~App() override;

    // The application's frame lives as long as the process: disposing of it does nothing.
    void dispose() override;
    void run() override;
    // Called by the window thread: the request is handed to the game thread through atomics, which
    // applies it in applySize (the first size, given before the game thread runs, applies at once).
    void setSize(int32_t width, int32_t height) override;
    // Applies a pending size and lays out what depends on it; whether the size changed.
    bool applySize() override;

    virtual void addFitted(Vsprite* node);
    // One step of a heads-up item's fading.
    virtual void fadeItem(Vsprite* item);
    bool showCampaign(int32_t first) override;
    // The game menu ('0' with the key labels shown); true when a new game was started there.
    bool showMainMenu() override;
    // The battle's heads-up display and views, as the application offers them.
    virtual void hideLegend();
    virtual void groundPointAt();
    virtual void moveTagged(Vsprite* node, int32_t tag, int32_t x, int32_t y);
    virtual void centreMap();
    virtual void showTerrainView();
    virtual void loadRecord();
    void saveRecord() override;
    virtual void updateRadar();
    virtual void registerBlip(Vsprite* vehicle, int32_t tag);
    // Moves the campaign to the front with a fresh tank and saves.
    virtual void setFront(int32_t front);
    virtual void updateStatus();
    virtual Ref<Vtext> addStatusLine(int32_t picture);
    virtual Ref<Tank> createTank(int32_t type, int32_t armor);
    virtual bool needsRecentre();
    // Presents the tree, then waits up to `ms` for a deciding key (see App.cpp); 1 when the time is up or
    // the size changed, 0 when the game is told to stop.
    virtual int32_t waitKey(int32_t ms, int32_t drawing);

    int32_t m_side = 0;
    int32_t m_difficulty = 0;
    Ref<Vfont> m_smallFont;
    Ref<Vfont> m_largeFont;
    int32_t m_campaignPos = 0;
    bool m_touch = false;
    // Side of a touch button in pixels; 0 when the layout has none.
    int32_t m_touchButtonSize = 0;
    ByteArray m_record;
    // The battle with its world, map, vehicles and heads-up display, kept for the whole game.
    Ref<Battle> m_battle;
    // Full-screen background behind everything until the game's screens draw their own.
    Ref<Vsprite> m_backdrop;
    std::atomic<int32_t> m_pendingWidth{0};
    std::atomic<int32_t> m_pendingHeight{0};

private:
    void startUp();
    void chooseTouchLayout();
    void loadFonts();
    void openPictures();
    void showTitle();
    void createBattle();
    void resetTables();
    void loadModels();
    void createPlayerTank();
    void buildMap();
    void buildHud();
    void showRequestedModel();
    void playBattle();
    void finish();
    void layout();

    bool m_sized = false;
};

}  // namespace korvane
