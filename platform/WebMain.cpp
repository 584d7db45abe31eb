// The program entry of the web page: the page passes its query as the command line, and hears when the
// game has ended. Choosing Exit in a live game brings the title back instead of leaving a dead page.
#include <emscripten.h>

#include "game/App.h"
#include "game/SavedRecord.h"
#include "platform/Launcher.h"
#include "platform/WebPage.h"

namespace {

// The game of the run in progress. The page is only heard between two sleeps of the game, never while a
// run is being taken apart, so it is never asked for a game that has gone.
korvane::App* runningGame = nullptr;

korvane::Ref<korvane::Viewport> makeApplication() {
    korvane::Ref<korvane::App> game = korvane::make<korvane::App>();
    runningGame = game.get();
    return game;
}

}  // namespace

// The page is being left, hidden or frozen: the game is saved as when the window is closed, battle and
// all, so a reload or a tab the browser drops resumes it. The game goes on should the page come back.
// Nothing is saved before the game has read its record, or the stored one would be lost.
extern "C" EMSCRIPTEN_KEEPALIVE void korvaneSaveNow() {
    if (runningGame == nullptr || !runningGame->isRunning()) return;
    if (runningGame->m_record.length() != korvane::kRecordBytes) return;
    runningGame->saveRecord();
}

int main(int argc, char** argv) {
    int status = 0;
    do {
        status = korvane::runProgram(argc, argv, makeApplication);
        runningGame = nullptr;
    } while (status == 0 && korvane::web::playsAgain());
    korvane::web::runEnded(status);
    return status;
}
