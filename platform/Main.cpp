// The program entry: the only place where the platform meets the game's application object.
#include "game/App.h"
#include "platform/Launcher.h"

namespace {

korvane::Ref<korvane::Viewport> makeApplication() { return korvane::make<korvane::App>(); }

}  // namespace

int main(int argc, char** argv) { return korvane::runProgram(argc, argv, makeApplication); }
