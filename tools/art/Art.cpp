// Assembles the library "app" in index order from the individual picture generators.
#include "tools/art/Art.h"

#include "tools/art/Canvas.h"
#include "tools/art/Generators.h"

namespace korvane::art {

namespace {

// Appends the pictures of more to the end of out in their order, moving each one out of more.
void append(std::vector<Picture>& out, std::vector<Picture> more)
{
    for (Picture& p : more)
        out.push_back(std::move(p));
}

}  // namespace

// The order of these calls fixes every picture's index in the library, so adding, removing or
// reordering a call shifts every index after it. The preview sheets in ArtPreview pick pictures by
// fixed index, for example 42 for the map.
std::vector<Picture> makeAppPictures()
{
    std::vector<Picture> out;
    append(out, makeGround(false));
    append(out, makeMenuBackgrounds());
    append(out, makeGround(true));
    append(out, makeExplosion());
    append(out, makeInsignia());
    append(out, makeIcons());
    out.push_back(makeEuropeMap());
    out.push_back(makeEndPicture());
    out.push_back(makeVictoryOverlay());
    out.push_back(makeRadar());
    out.push_back(makeDefeatPicture());
    out.push_back(makeBattleVictoryPicture());
    out.push_back(makeReticle());
    out.push_back(makeLandingMark());
    out.push_back(makeTitle());
    append(out, makeModelTextures());
    return out;
}

}  // namespace korvane::art
