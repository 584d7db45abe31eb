// The program entry of the web page: the page passes its query as the command line, and hears when the
// game has ended.
#include "game/App.h"
#include "platform/Launcher.h"
#include "platform/WebPage.h"

namespace {

korvane::Ref<korvane::Viewport> makeApplication() { return korvane::make<korvane::App>(); }

}  // namespace

int main(int argc, char** argv) {
    const int status = korvane::runProgram(argc, argv, makeApplication);
    korvane::web::runEnded(status);
    return status;
}
