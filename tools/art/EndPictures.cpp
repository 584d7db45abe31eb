// The end-of-campaign picture (a ruined town at dawn) and its victory overlay; the pictures of a lost battle
// (a burning wreck under a storm) and of a won one (a tank on a green ridge under its side's flag).
#include <cmath>

#include "tools/art/Generators.h"
#include "tools/art/Noise.h"
#include "tools/art/Scenery.h"
#include "tools/art/TextMask.h"

namespace korvane::art {

namespace {

constexpr int kWidth = 320, kHeight = 240;

// Bombed houses along the street: broken roof lines, empty windows, a few still burning.
void paintRuins(Canvas& canvas, float ground)
{
    // Houses start just past the left edge and continue until x passes the width. Every size and
    // breakage is hashed from the house index, so the picture is the same on every run.
    float x = -6;
    for (int i = 0; x < kWidth; ++i) {
        const float w = 22 + 26 * hash01(i, 1, 41);
        const float h = 28 + 62 * hash01(i, 2, 41);
        // The outline is the bottom-left corner, six roof points and the bottom-right corner. Each
        // roof point is lowered by up to 35% of the height h.
        std::vector<Point> outline = {{x, ground}};
        const int teeth = 5;
        for (int k = 0; k <= teeth; ++k) {
            const float broken = hash01(i, 10 + k, 41) * h * 0.35f;
            outline.push_back({x + w * k / teeth, ground - h + broken});
        }
        outline.push_back({x + w, ground});
        const Colour wall = mix(rgb(0x1a1a20), rgb(0x2a2a30), hash01(i, 3, 41));
        canvas.fillPolygon(outline, wall);
        // Windows sit on an 11 x 8 px grid. Each is hashed on its position, and those with r above
        // 0.92, about 8%, are lit orange.
        for (float wy = ground - h + 12; wy < ground - 8; wy += 11)
            for (float wx = x + 4; wx < x + w - 6; wx += 8) {
                const float r = hash01(static_cast<int>(wx), static_cast<int>(wy), 43);
                const Colour window = r > 0.92f ? rgb(0xff8a30) : rgb(0x8a8a96, 0.35f);
                canvas.fillPolygon(rectangle(wx, wy, wx + 3, wy + 5), window);
            }
        // A 2 px gap separates neighbouring houses.
        x += w + 2;
    }
}

}  // namespace

Picture makeEndPicture()
{
    Canvas canvas(kWidth, kHeight);
    paintSky(canvas, 190, rgb(0x2a3448), rgb(0xe8c890), rgb(0xfff0c0), 9);
    paintSmoke(canvas, 70, 170, 120, rgb(0x282428, 0.9f), 4);
    paintSmoke(canvas, 250, 180, 100, rgb(0x282428, 0.9f), 6);
    paintRuins(canvas, 200);
    // The ground runs from row 196 to the bottom and darkens linearly: at the last row the mix is
    // (239 - 196) / 44 ≈ 0.98. Noise scales the brightness between 0.75 and 1.25.
    for (int y = 196; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float n = fractalNoise(x * 1.0f, y * 2.0f, 320, 8, 3, 91);
            canvas.set(x, y, scaled(mix(rgb(0x3a3430), rgb(0x18161a), (y - 196) / 44.0f), 0.75f + 0.5f * n));
        }
    paintTank(canvas, 150, 214, 120, rgb(0x101214), rgb(0xf0c880));
    const TextMask line = loadLettering(kEndLine);
    // The line is centred horizontally, with its top 20 px above the bottom edge.
    paintText(canvas, line, (kWidth - line.width) / 2, kHeight - 20,
              {rgb(0xe8e0d0), rgb(0xb8b0a0), rgb(0x000000, 0.8f), 1.0f, rgb(0x000000, 0.0f), 0});
    // runLength false, so by Art.h this picture is stored as JPEG.
    return canvas.toPicture("end", false);
}

Picture makeDefeatPicture()
{
    Canvas canvas(kWidth, kHeight);
    paintSky(canvas, 170, rgb(0x120c10), rgb(0x6a2a18), rgb(0xb04a20), 17);
    paintHills(canvas, 168, 10, rgb(0x1c1814), 23);
    for (int y = 176; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float n = fractalNoise(x * 1.5f, y * 3.0f, 320, 8, 3, 57);
            canvas.set(x, y, scaled(mix(rgb(0x2e2418), rgb(0x0e0c0a), (y - 176) / 64.0f), 0.7f + 0.6f * n));
        }
    paintSmoke(canvas, 176, 186, 170, rgb(0x141012, 0.95f), 12);
    paintSmoke(canvas, 60, 176, 90, rgb(0x201a1c, 0.8f), 14);
    paintTank(canvas, 170, 206, 130, rgb(0x0c0c0e), rgb(0x8a3010));
    // Flames from the open hatch and along the hull.
    for (int i = 0; i < 9; ++i) {
        // Nine flames about 10 px apart from x = 128, each jittered by up to 6 px and 10 to 36 px
        // tall. A yellow triangle at 60% of the height sits inside each orange one.
        const float x = 128 + 10.0f * i + 6 * hash01(i, 1, 77);
        const float h = 10 + 26 * hash01(i, 2, 77);
        canvas.fillPolygon({{x - 6, 190}, {x + 6, 190}, {x + 1, 190 - h}}, rgb(0xff7a20, 0.85f));
        canvas.fillPolygon({{x - 3, 190}, {x + 3, 190}, {x + 0.5f, 190 - h * 0.6f}}, rgb(0xffe080, 0.9f));
    }
    // Rain across the whole picture.
    for (int i = 0; i < 260; ++i) {
        // 260 streaks at hashed positions, each slanting 3 px left over 9 px down.
        const float x = kWidth * hash01(i, 3, 79);
        const float y = kHeight * hash01(i, 4, 79);
        canvas.strokeLine({x, y}, {x - 3, y + 9}, 0.5f, rgb(0xa0a8b8, 0.35f));
    }
    return canvas.toPicture("defeat", false);
}

Picture makeBattleVictoryPicture()
{
    Canvas canvas(kWidth, kHeight);
    paintSky(canvas, 150, rgb(0x3a78c8), rgb(0xf0e0a8), rgb(0xfff8e0), 29);
    paintHills(canvas, 150, 14, rgb(0x4a7a38), 31);
    paintHills(canvas, 184, 8, rgb(0x2e5a24), 37);
    for (int y = 196; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float n = fractalNoise(x * 1.0f, y * 2.0f, 320, 8, 3, 61);
            canvas.set(x, y, scaled(mix(rgb(0x3a6a2a), rgb(0x1e3a16), (y - 196) / 44.0f), 0.8f + 0.4f * n));
        }
    paintTank(canvas, 130, 200, 150, rgb(0x2a3020), rgb(0xfff0b0));
    // The flag pole on the ridge; the cloth is plain, the game lays the winning side's insignia on it.
    canvas.strokeLine({kVictoryFlagX - 26, 188}, {kVictoryFlagX - 26, 40}, 1.6f, rgb(0x302820));
    canvas.fillPolygon(rectangle(kVictoryFlagX - 25, kVictoryFlagY - 16, kVictoryFlagX + 25, kVictoryFlagY + 16),
                       rgb(0x6a7048));
    return canvas.toPicture("battle_won", false);
}

Picture makeVictoryOverlay()
{
    Canvas canvas(kWidth, kHeight);
    const TextMask word = loadLettering(kVictoryWord);
    // The word is centred horizontally with its top at row 34, leaving room above it for the
    // stars.
    const int left = (kWidth - word.width) / 2, top = 34;
    // A dark band behind the word keeps it readable over the bright sky.
    canvas.fillPolygon(roundedRectangle(left - 16.0f, top - 4.0f, left + word.width + 16.0f, top + word.height + 6.0f, 8),
                       rgb(0x101418, 0.55f));
    // Five stars 26 px apart, centred on the picture. y grows by |i - 2| * 4, so the middle star
    // is highest at top - 16 and the end ones are at top - 8. A dark star under a smaller gold one
    // leaves a rim.
    for (int i = 0; i < 5; ++i) {
        const float x = kWidth / 2.0f + (i - 2) * 26.0f;
        const float y = top - 16.0f + std::fabs(i - 2.0f) * 4;
        canvas.fillPolygon(star({x, y}, 5, 9.5f, 3.9f), rgb(0x3a2a08));
        canvas.fillPolygon(star({x, y}, 5, 8.0f, 3.2f), rgb(0xffd860));
    }
    paintText(canvas, word, left, top, {rgb(0xfff8d0), rgb(0xd89a2a), rgb(0x2a1a04), 2.0f, rgb(0x000000, 0.6f), 3});
    // runLength true, so the overlay's transparent background is stored in a run-length record
    // rather than as JPEG.
    return canvas.toPicture("victory", true);
}

}  // namespace korvane::art
