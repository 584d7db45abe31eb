// Writes every picture of the library "app" as a PNG into the folder given on the command line.
#include <cstdio>
#include <string>

#include "tools/art/Art.h"
#include "tools/common/Png.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: art_preview FOLDER\n");
        return 2;
    }
    const std::vector<korvane::art::Picture> pictures = korvane::art::makeAppPictures();
    for (size_t i = 0; i < pictures.size(); ++i) {
        const korvane::art::Picture& p = pictures[i];
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        const std::string path = std::string(argv[1]) + "/" + number + "_" + p.name + ".png";
        if (!korvane::tools::writePng(path, p.width, p.height, p.argb.data(), true)) {
            std::fprintf(stderr, "art_preview: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
