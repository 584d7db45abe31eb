// Writes the script of a won battle: the real headless game runs with the test bot at the keys, and every
// key the bot pressed or released is written out with its virtual ms, so the script replays the same
// battle. Usage: korvane_replay_bot OUT.script [korvane options, e.g. --device smartphone]
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/App.h"
#include "platform/Launcher.h"
#include "runtime/Host.h"
#include "scene/GameKeys.h"
#include "tests/battle/BattleBot.h"
#include "tests/support/FakeHost.h"

using namespace korvane;

namespace {

// After the battle is won the game runs on this long, for the run-on, the fade and the next screen.
constexpr int32_t kAfterWinMs = 4000;
// Into the first battle of a fresh game from the title: New Game, the Allied side at the first level,
// then the battle from the campaign map, each with the select key.
constexpr int32_t kOpening[] = {3300, 3500, 3800};

class BotApp : public App {
public:
    // The bot looks at the field after each frame of a tick (not a wipe's strips nor a fade's steps), once
    // the time of that frame has come.
    void waitFrame(int32_t period) override {
        App::waitFrame(period);
        if (period != kTickMs) return;
        if (s_opened < std::size(kOpening) && host().tickCount() >= kOpening[s_opened]) {
            keyDown(kKeySelect);
            keyUp(kKeySelect);
            s_opening.push_back({host().tickCount(), true, 5});
            s_opening.push_back({host().tickCount(), false, 5});
            ++s_opened;
        }
        Battle* battle = m_battle;
        if (battle == nullptr || s_opened < std::size(kOpening)) return;
        if (battle->won()) {
            if (s_wonAt < 0) s_wonAt = host().tickCount();
            if (host().tickCount() >= s_wonAt + kAfterWinMs) m_stop.store(1);
            return;
        }
        const bool fighting = battle->m_playerTank && battle->m_playerTank->hasParent() && battle->enemiesLeft() > 0 &&
                              !battle->leaving();
        if (!fighting) return;
        if (!s_bot) s_bot = std::make_unique<test::BattleBot>(battle);
        s_bot->play();
    }

    static inline std::unique_ptr<test::BattleBot> s_bot;
    static inline std::vector<test::BotKey> s_opening;
    static inline size_t s_opened = 0;
    static inline int32_t s_wonAt = -1;
};

Ref<Viewport> makeBotApp() { return make<BotApp>(); }

bool writeScript(const std::string& path, const std::string& device, int32_t runMs) {
    FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) return false;
    std::fprintf(out,
                 "# A whole battle won on the smartphone's keypad: New Game, the Allied side at the first level and\n"
                 "# the battle started from the campaign map with the select key, then every enemy destroyed and\n"
                 "# the river crossed at a ford for the last ones. Written by a bot that sees the field and plays\n"
                 "# through the keys (tests/battle/BattleBot.cpp); when the game's flow before or in a battle\n"
                 "# changes (the opening keys are in tests/replays/ReplayBot.cpp), write it again and update its\n"
                 "# logs:\n"
                 "#   build/korvane_replay_bot tests/replays/won_battle.script --device %s\n"
                 "#   bash tests/replays/replay.sh build/korvane tests/replays/won_battle.script --update\n"
                 "# device: %s\n# run-ms: %d\n",
                 device.c_str(), device.c_str(), runMs);
    std::vector<test::BotKey> keys = BotApp::s_opening;
    keys.insert(keys.end(), BotApp::s_bot->keys().begin(), BotApp::s_bot->keys().end());
    for (const test::BotKey& key : keys) {
        std::fprintf(out, "%d %s %s\n", key.ms, key.down ? "key-down" : "key-up",
                     test::BattleBot::keyName(key.code).c_str());
    }
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The script's name comes first: an option there would become a file of that name.
    if (argc < 2 || argv[1][0] == '-') {
        const bool asked = argc >= 2 && std::string(argv[1]) == "--help";
        std::fprintf(asked ? stdout : stderr, "usage: korvane_replay_bot OUT.script [korvane options]\n");
        return asked ? 0 : 2;
    }
    std::vector<const char*> args = {argv[0], "--headless", "--run-ms", "900000"};
    std::string device = "pocketpc";
    bool saveDirGiven = false;
    for (int i = 2; i < argc; ++i) {
        args.push_back(argv[i]);
        if (std::string(argv[i]) == "--device" && i + 1 < argc) device = argv[i + 1];
        saveDirGiven = saveDirGiven || std::string(argv[i]) == "--save-dir";
    }
    // A fresh game, as the replay runner starts it: no saved game from an earlier run.
    const std::string saveDir = test::makeTempDirectory();
    if (!saveDirGiven) {
        args.push_back("--save-dir");
        args.push_back(saveDir.c_str());
    }
    const int status = korvane::runProgram(static_cast<int>(args.size()), args.data(), makeBotApp);
    std::filesystem::remove_all(saveDir);
    if (status != 0) return status;
    if (BotApp::s_wonAt < 0 || !BotApp::s_bot) {
        std::fprintf(stderr, "korvane_replay_bot: the bot did not win a battle\n");
        return 1;
    }
    if (!writeScript(argv[1], device, BotApp::s_wonAt + kAfterWinMs)) {
        std::fprintf(stderr, "korvane_replay_bot: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("korvane_replay_bot: won at %d ms, %zu key events in %s\n", BotApp::s_wonAt,
                BotApp::s_bot->keys().size(), argv[1]);
    return 0;
}
