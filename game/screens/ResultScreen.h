// The result of a battle: Victory or Defeat over its picture (the winning side's flag on a won battle's,
// a burning wreck on a lost one's), why it ended and the player's figures, until a key goes on to the
// campaign map.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/BattleStats.h"
#include "game/GameScreen.h"
#include "scene/Vsprite.h"

namespace korvane {

class App;

// Pictures of a lost and a won battle; the won one's flag centre in picture pixels, where the art tool
// paints the plain cloth.
constexpr int32_t kDefeatPicture = 46;
constexpr int32_t kBattleWonPicture = 47;
constexpr int32_t kBattleWonFlagX = 250;
constexpr int32_t kBattleWonFlagY = 64;

// The lines the screen shows, top to bottom.
std::vector<std::string> resultLines(const BattleResult& result);
// The line that names why the battle ended.
const char* endReason(BattleEnd end);

class ResultScreen : public GameScreen {
public:
    ResultScreen(App& app, const BattleResult& result) : m_app(app), m_result(result) {}

    void enter() override;
    // A deciding key goes on to the campaign map.
    void tick(Command& command) override;
    void draw(int32_t fraction) override;
    void leave() override;
    void layout() override;

private:
    void place(int32_t width, int32_t height);

    App& m_app;
    BattleResult m_result;
    Ref<Vsprite> m_picture;
    Ref<Vsprite> m_panel;
};

}  // namespace korvane
