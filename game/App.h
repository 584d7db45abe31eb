// The application object: the top of the scene, the owner of the frame loop and of the game's screens
// (start-up, the campaign screens, one battle after another, the end of the game).
#pragma once
#include <atomic>
#include <cstdint>

#include "engine3d/V3dView.h"
#include "game/Battle.h"
#include "game/FrameLoop.h"
#include "image/Vilib.h"
#include "runtime/Array.h"
#include "text/Vfont.h"
#include "ui/Vmenu.h"

namespace korvane {

// The keys that end a screen's wait: select (and a tap), the soft keys, new line, space and '5'.
bool decidesWait(int32_t key);
class App : public V3dView, public BattleScreens {
public:
    App();
    ~App() override;

    // The application's frame lives as long as the process: disposing of it does nothing.
    void dispose() override;
    // The whole game on the calling thread: the frame loop from the title to the end, then the end steps.
    void run() override;
    // The same loop driven from outside (the browser's animation frames): `start` opens the title,
    // `runDue` runs the passes that are due now without waiting; false once the game has ended.
    void start() override;
    bool runDue() override;
    int32_t dueIn() override;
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
    // The campaign map with the front and the scrolling briefing, in place of the screen shown; `first`
    // opens the game menu at once.
    void showCampaign(int32_t first) override;
    // A flag of the campaign map at a grid cell.
    virtual Ref<Vsprite> placeMarker(Vsprite* parent, int32_t picture, int32_t column, int32_t row);
    // Positions the campaign map on the screen; narrow screens keep the mission in view.
    virtual void centreCampaign();
    // The game menu over the screen shown, which hears whether a new game was started there (1) or not (0).
    void showMainMenu() override;
    virtual void hideLegend();  // battle's
    // Side and level of a new campaign over the game menu, which hears whether a side was chosen (1; the
    // campaign starts at front 5) or not (0).
    virtual void showNewGame();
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
    // Over the screen shown, a wait of up to `ms` for a deciding key, named `screen` in the state log; the
    // screen hears the key, kWaitOver when the time is up, kWaitStopped when the game is told to stop.
    virtual void waitKey(int32_t ms, const char* screen);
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
    // The battle with its world, map, vehicles and heads-up display, kept for the whole game.
    Ref<Battle> m_battle;
    // Full-screen background behind everything until the game's screens draw their own.
    Ref<Vsprite> m_backdrop;
    // The title picture during the start-up.
    Ref<Vsprite> m_title;
    // How the last battle moved the front (1 forward, -1 back, 0 not at all), told on the campaign map that
    // follows it.
    int32_t m_frontNews = 0;
    // A battle was won since the game started (the tutorial is over).
    bool m_wonBattle = false;
    std::atomic<int32_t> m_pendingWidth{0};
    std::atomic<int32_t> m_pendingHeight{0};
    FrameLoop m_loop{this};

    // The start-up's two halves around the title's first frame (the title screen runs them).
    void showTitle();
    void loadGame();
    // --view-model: the model viewer instead of the game, when the command line asked for it.
    bool showRequestedModel();
    // A battle of the next mission in place of the screen shown; a battle saved in progress is resumed at
    // the player's saved position.
    void playBattle();
    // The campaign state the battle plays with.
    void syncBattle();
    // One state-log line for a frame of a screen other than the battle.
    void logScreen(const char* screen);
    // Centred on the screen.
    void showMenuNode(Vmenu* menu);
    // Turning the sound off silences what plays now too; the switch is saved.
    void toggleSound(Vmenu* menu);
    // A new side needs a tank of its own; the same side keeps the tank it has. The campaign starts at front 5.
    void chooseSide(int32_t side);
    // Scaled to the screen's width and centred on its height, like the title.
    void fitPicture(Vsprite* picture);

private:
    void chooseTouchLayout();
    void loadFonts();
    void openPictures();
    void createBattle();
    void resetTables();
    void loadModels();
    void createPlayerTank();
    void buildMap();
    void buildHud();
    void finish();
    void layout();
    // Whether the next battle shows the tutorial's hints.
    bool tutorialDue() const;

    bool m_sized = false;
    bool m_finished = false;
};

}  // namespace korvane
