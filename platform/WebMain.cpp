// The program entry of the web page: the page passes its query as the command line, and hears when the
// game has ended (at once when it could not start; otherwise from the animation frame that ends it).
#include "game/App.h"
#include "platform/Backends.h"
#include "platform/Launcher.h"
#include "platform/WebPage.h"

namespace {

korvane::Ref<korvane::Viewport> makeApplication() { return korvane::make<korvane::App>(); }

}  // namespace

int main(int argc, char** argv) {
    const int status = korvane::runProgram(argc, argv, makeApplication);
    if (status == korvane::kRunGoesOn) return 0;
    korvane::web::runEnded(status);
    return status;
}
