// Builds the picture library "app" into the data directory and checks it through the game's loader.
#include <cstdio>
#include <string>

#include "runtime/DirectoryHost.h"
#include "runtime/Runtime.h"
#include "tools/art/Art.h"
#include "tools/picturelib/LibraryCheck.h"
#include "tools/picturelib/LibraryWriter.h"

int main(int argc, char** argv) {
    using namespace korvane;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
        return 2;
    }
    const std::string directory = argv[1];
    const std::vector<art::Picture> pictures = art::makeAppPictures();
    std::string error;
    // An empty result means failure; an empty error with it is reported as having no pictures.
    const std::vector<picturelib::Record> records = picturelib::makeRecords(pictures, error);
    if (records.empty()) {
        std::fprintf(stderr, "picture library: %s\n", error.empty() ? "no pictures" : error.c_str());
        return 1;
    }
    const std::vector<uint8_t> stream = picturelib::makeLibrary(records);
    // The stream is stored under the name "app" in the given directory.
    if (!picturelib::writeParts(stream, directory, "app")) {
        std::fprintf(stderr, "picture library: cannot write into %s\n", directory.c_str());
        return 1;
    }
    // The runtime and host are set up before the check so that the game's loader reads the files
    // just written from this directory.
    resetRuntime();
    DirectoryHost host(directory);
    setHost(&host);
    const std::string problem = picturelib::checkLibrary("app", pictures, records);
    if (!problem.empty()) {
        std::fprintf(stderr, "picture library: read back: %s\n", problem.c_str());
        return 1;
    }
    // Reports the picture count and the total stream length in bytes.
    std::printf("picture library: %zu pictures, %zu bytes\n", pictures.size(), stream.size());
    return 0;
}
