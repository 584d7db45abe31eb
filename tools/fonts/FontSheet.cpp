// Fonts sheet: the three fonts as the game draws them with text nodes, one 240 x 320 screen each.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/DirectoryHost.h"
#include "runtime/Runtime.h"
#include "text/Vtext.h"
#include "tools/common/Png.h"

namespace korvane::tools {
namespace {

constexpr int32_t kScreenWidth = 240;
constexpr int32_t kScreenHeight = 320;
constexpr int32_t kGap = 6;
constexpr uint32_t kPanel = 0x80606080;
// Read through the installed host, so these come from the DATA_DIRECTORY argument; each fills one
// 240-pixel column of the sheet.
const char* const kFonts[] = {"f10.bin", "f13.bin", "f16.bin"};

// A dusk sky over a green-brown ground, so the shadows and blends show as they would over a battle.
std::vector<uint32_t> background() {
    std::vector<uint32_t> pixels(kScreenWidth * kScreenHeight);
    for (int32_t y = 0; y < kScreenHeight; ++y) {
        const bool sky = y < kScreenHeight / 2;
        // f climbs from 0 to 253 over each half: the top row is 0x204090 and the last sky row
        // 0x7494CF, while the ground's subtractions bottom out at 0x31 red and 0x36 green, so no
        // channel leaves its byte.
        const int32_t f = sky ? y * 255 / (kScreenHeight / 2) : (y - kScreenHeight / 2) * 255 / (kScreenHeight / 2);
        const uint32_t colour = sky ? (0x20 + f / 3) << 16 | (0x40 + f / 3) << 8 | (0x90 + f / 4)
                                    : (0x50 - f / 8) << 16 | (0x60 - f / 6) << 8 | 0x28;
        for (int32_t x = 0; x < kScreenWidth; ++x) pixels[y * kScreenWidth + x] = colour;
    }
    return pixels;
}

// Wraps the text to the screen width less a margin of x on each side and moves y down by the
// wrapped height plus 2, so calls stack; the node is returned so a caller can adjust it.
Ref<Vtext> addLine(Vsprite* screen, Vfont* font, const char* chars, int32_t x, int32_t& y, uint32_t colour) {
    Ref<Vtext> line = make<Vtext>(font, nullptr);
    line->setSize(kScreenWidth - 2 * x, 0);
    Ref<StringBuffer> text = make<StringBuffer>();
    text->appendText(chars);
    line->setWrappedText(text);
    line->setColour(colour);
    line->setPosition(x, y);
    screen->add(line);
    y += line->getHeight() + 2;
    return line;
}

// The heads-up status panel: labels with two-character number fields, built with the scene's helpers.
void addStatusPanel(Vsprite* screen, int32_t& y) {
    Ref<Vsprite> panel = make<Vsprite>();
    panel->setFill(kPanel);
    const char* labels[] = {"Enemy:\t", "Rounds:\t", "Fuel:\t", "Armor:\t"};
    const int32_t values[] = {5, 20, 4, 50};
    int32_t widest = 0;
    for (int32_t i = 0; i < 4; ++i) {
        Ref<Vsprite> node;
        // The helper hands the new line back through node, which is cast to Vtext so its number
        // field can be set.
        panel->addNumberTextBelow(node, literal(labels[i]), 2);
        auto* line = static_cast<Vtext*>(node.get());
        line->setNumber(values[i]);
        line->setAlpha(i == 2 ? kFixedOne : 16384);  // the low fuel line is highlighted
        widest = std::max(widest, line->getWidth());
    }
    // Set only after the loop because the width depends on the widest line; the height the helpers
    // built up is kept.
    panel->setSize(widest + 2 * layoutMargin(), panel->getHeight());
    panel->setPosition(4, y);
    screen->add(panel);
    y += panel->getHeight() + 4;
}

void addHelpPanel(Vsprite* screen, int32_t y) {
    // Built with no font, unlike addLine's nodes, while drawScreen has made the current font the
    // default; y is not advanced since this panel is last.
    Ref<Vtext> help = make<Vtext>();
    help->setSize(228, 0);
    help->setFill(kPanel);
    help->loadText(literal("help.txt"));
    help->setPosition(6, y);
    screen->add(help);
}

std::vector<uint32_t> drawScreen(const char* name) {
    Ref<Vfont> font = make<Vfont>();
    std::vector<uint32_t> pixels = background();
    // A font that fails to load leaves its column as bare background instead of stopping the
    // sheet.
    if (!font->loadFont(literal(name))) return pixels;
    // Cleared only after the tree is torn down, so every node of this screen is built and drawn
    // with this font as the default.
    Vtext::setDefaultFont(font);
    Ref<Vsprite> screen = make<Vsprite>();
    int32_t y = 2;
    addLine(screen, font, (std::string(name) + "  DejaVu Sans").c_str(), 4, y, 0xFFFFE080);
    addLine(screen, font, "The quick brown fox jumps over the lazy dog. ORDERS FROM ALLIED HQ... ADVANCE EAST!", 4, y,
            0xFFFFFFFF);
    addLine(screen, font, "0123456789  Armor: 50", 4, y, 0xFFFFFFFF);
    addLine(screen, font, "!\"#$%&'()*+,-./:;<=>?@ [\\]^_`{|}~", 4, y, 0xFFFFFFFF);
    addLine(screen, font, "New Game  Resume  Sound: On  Help  About  Exit", 4, y, 0xFFC0FFC0)->setAlpha(16384);
    addStatusPanel(screen, y);
    addHelpPanel(screen, y);
    screen->place(0, 0, kFixedOne);
    screen->draw(pixels.data(), kScreenWidth, kScreenHeight, 0, 0, kScreenWidth, kScreenHeight);
    // Tearing the tree down here lets the next font start from an empty scene.
    screen->removeAllDeep();
    Vtext::setDefaultFont(nullptr);
    return pixels;
}

}  // namespace
}  // namespace korvane::tools

int main(int argc, char** argv) {
    using namespace korvane;
    using namespace korvane::tools;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIRECTORY SHEET.png\n", argv[0]);
        return 2;
    }
    // Installed before resetRuntime and registerTextNodes so fonts and help.txt are read from
    // DATA_DIRECTORY.
    DirectoryHost directory(argv[1]);
    setHost(&directory);
    resetRuntime();
    registerTextNodes();
    // Three screens and two gaps: 3 * 240 + 2 * 6 = 732 pixels.
    const int32_t width = 3 * kScreenWidth + 2 * kGap;
    std::vector<uint32_t> sheet(static_cast<size_t>(width) * kScreenHeight, 0xFF202020);
    for (int32_t i = 0; i < 3; ++i) {
        const std::vector<uint32_t> screen = drawScreen(kFonts[i]);
        for (int32_t y = 0; y < kScreenHeight; ++y) {
            for (int32_t x = 0; x < kScreenWidth; ++x) {
                // Screen i starts at column i * 246 (0, 246, 492); the 6-pixel gaps keep the dark
                // fill.
                sheet[y * width + i * (kScreenWidth + kGap) + x] = screen[y * kScreenWidth + x];
            }
        }
    }
    setHost(nullptr);
    // Exit 0 when the PNG is written, 1 when writing fails, 2 for wrong arguments.
    return writePng(argv[2], width, kScreenHeight, sheet.data()) ? 0 : 1;
}
