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
#include "ui/Vmenu.h"

namespace korvane {

// What waitKey gives when the time is up or the size changed (no deciding key has this code), and when the
// game is told to stop.
constexpr int32_t kWaitOver = 1;
constexpr int32_t kWaitStopped = 0;

// The keys that end a screen's wait: select (and a tap), the soft keys, new line, space and '5'.
bool decidesWait(int32_t key);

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
    // The slots marked "battle's" only pass the call to the battle, which offers them; they stay because the
    // class's operations keep their places.
    virtual void fadeItem(Vsprite* item);  // battle's: one step of a heads-up item's fading
    // The help text in a scrolling panel, from its top.
    virtual void showHelp();
    // The end of a campaign: the picture, with the victory overlay when it was won; then no campaign is on.
    virtual void showCampaignEnd();
    // Replaces the selected item's text, centred on its button picture when it has one.
    virtual void setItemText(Vmenu* menu, const char* text);
    // Puts every item of a text menu on a button picture, spread over the screen's height.
    virtual void skinMenu(Vmenu* menu);
    // The campaign map with the front and the scrolling briefing; `first` opens the game menu at once. True
    // when a new game was started from its menu.
    bool showCampaign(int32_t first) override;
    // A flag of the campaign map at a grid cell.
    virtual Ref<Vsprite> placeMarker(Vsprite* parent, int32_t picture, int32_t column, int32_t row);
    // Positions the campaign map on the screen; narrow screens keep the mission in view.
    virtual void centreCampaign();
    // The game menu; true when a new game was started there.
    bool showMainMenu() override;
    virtual void hideLegend();  // battle's
    // Side and level of a new campaign; true when a side was chosen (the campaign starts at front 5).
    virtual bool showNewGame();
    virtual void groundPointAt();  // battle's
    virtual void moveTagged(Vsprite* node, int32_t tag, int32_t x, int32_t y);  // battle's
    virtual void centreMap();  // battle's
    virtual void showTerrainView();  // battle's
    // Reads the saved record and applies the campaign it holds; a missing, short or garbage record gives a
    // new campaign's defaults.
    virtual void loadRecord();
    virtual int32_t getRecordField(int32_t index);
    // Copies the game's state into the record and writes it; a failed write leaves the game going.
    void saveRecord() override;
    void setRecordField(int32_t index, int32_t value) override;
    // Victory or Defeat, why, and the player's figures, until a key goes on.
    void showResult(const BattleResult& result) override;
    virtual void updateRadar();  // battle's
    virtual void registerBlip(Vsprite* vehicle, int32_t tag);  // battle's
    // Moves the campaign to the front with a fresh tank and no battle to resume, and saves.
    virtual void setFront(int32_t front);
    // A slot kept free: nothing calls it.
    virtual void padKey();
    virtual void updateStatus();  // battle's, with no key pressed
    virtual Ref<Vtext> addStatusLine(int32_t picture);  // battle's
    virtual Ref<Tank> createTank(int32_t type, int32_t armor);  // battle's
    virtual bool needsRecentre();  // battle's
    // Presents the tree, then waits up to `ms` for a deciding key (see App.cpp); kWaitOver when the time is
    // up or the size changed, kWaitStopped when the game is told to stop.
    virtual int32_t waitKey(int32_t ms, int32_t drawing);
    // The desktop's Settings menu: controls, video and sound, kept in the settings file.
    virtual void showSettings();

    int32_t m_side = 0;
    int32_t m_difficulty = 0;
    Ref<Vfont> m_smallFont;
    Ref<Vfont> m_largeFont;
    int32_t m_campaignPos = 0;
    bool m_touch = false;
    // Side of a touch button in pixels; 0 when the layout has none.
    int32_t m_touchButtonSize = 0;
    ByteArray m_record;
    // The campaign map while its screen is shown (placed again when the size changes).
    Ref<Vsprite> m_page;
    // The screen shown, named in the state log's lines; null during a battle.
    const char* m_screenName = nullptr;
    // The battle with its world, map, vehicles and heads-up display, kept for the whole game.
    Ref<Battle> m_battle;
    // Full-screen background behind everything until the game's screens draw their own.
    Ref<Vsprite> m_backdrop;
    // How the last battle moved the front (1 forward, -1 back, 0 not at all), told on the campaign map that
    // follows it.
    int32_t m_frontNews = 0;
    // A battle was won since the game started (the tutorial is over).
    bool m_wonBattle = false;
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
    // The campaign state the battle plays with.
    void syncBattle();
    // Whether the next battle shows the tutorial's hints.
    bool tutorialDue() const;
    // One state-log line for a frame of the screen shown.
    void logScreen();
    // One frame of a screen: draws and presents what changed, waits out the frame and logs it.
    void screenFrame();
    // The campaign screen's parts.
    struct CampaignView;
    enum class CampaignExit;
    void buildCampaignMap(CampaignView& view);
    CampaignExit runCampaign(CampaignView& view, bool openMenu);
    void crossFade(CampaignView& view, int32_t phase);
    CampaignExit campaignMenu(CampaignView& view);
    void fitPicture(Vsprite* picture);
    // The menus' parts.
    Ref<Vmenu> buildMainMenu();
    void showMenuNode(Vmenu* menu);
    void toggleSound(Vmenu* menu);
    void showAbout();
    // "Abandon the current campaign?"; true only when the player answered Yes.
    bool askAbandon();
    Ref<Vmenu> buildNewGameMenu();
    void chooseSide(int32_t side);

    bool m_sized = false;
};

}  // namespace korvane
