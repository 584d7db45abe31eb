// Cost of text: single glyphs with their shadow, a whole status line, and word-wrapping a page.
#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/DirectoryHost.h"
#include "runtime/Runtime.h"
#include "text/Vtext.h"

namespace korvane {
namespace {

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;

Ref<Vfont> loadGameFont(const char* name) {
    static DirectoryHost dataHost(KORVANE_DATA_DIR);
    setHost(&dataHost);
    resetRuntime();
    Ref<Vfont> font = make<Vfont>();
    font->loadFont(literal(name));
    return font;
}

// Glyphs drawn per second, cycling through the printable characters at full opacity (with shadow).
void BM_drawChar(benchmark::State& state) {
    Ref<Vfont> font = loadGameFont(state.range(0) == 10 ? "f10.bin" : "f16.bin");
    std::vector<uint32_t> pixels(kWidth * kHeight, 0x00406020);
    int32_t code = '!';
    int64_t pixelsCovered = 0;
    for (auto _ : state) {
        font->drawChar(code, pixels.data(), kWidth, kHeight, 0, 0, kWidth, kHeight, 20 << 15, 30 << 15, 0xFFFFFFFF,
                       0x8000);
        pixelsCovered += font->charWidth(code) * font->getLineHeight();
        code = code == '~' ? '!' : code + 1;
    }
    benchmark::DoNotOptimize(pixels.data());
    state.SetItemsProcessed(state.iterations());
    state.counters["cell_pixels/s"] =
        benchmark::Counter(static_cast<double>(pixelsCovered), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_drawChar)->Arg(10)->Arg(16);

// One line of text through the text node, as the briefing and the menus draw it.
void BM_drawTextLine(benchmark::State& state) {
    Ref<Vfont> font = loadGameFont("f13.bin");
    Ref<Vtext> line = make<Vtext>(font, literal("ORDERS FROM ALLIED HQ... ADVANCE EAST AND CLEAR"));
    line->setPosition(2, 100);
    line->place(0, 0, kFixedOne);
    std::vector<uint32_t> pixels(kWidth * kHeight, 0x00406020);
    for (auto _ : state) line->draw(pixels.data(), kWidth, kHeight, 0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(pixels.data());
    state.SetItemsProcessed(state.iterations() * line->getText()->length());
}
BENCHMARK(BM_drawTextLine);

// Wrapping and measuring the help page, as the help screen does when it opens.
void BM_wrapHelpPage(benchmark::State& state) {
    Ref<Vfont> font = loadGameFont("f13.bin");
    Ref<Vtext> page = make<Vtext>(font, nullptr);
    page->setSize(228, 0);
    for (auto _ : state) page->loadText(literal("help.txt"));
    state.SetBytesProcessed(state.iterations() * (page->getText() ? page->getText()->length() : 0));
}
BENCHMARK(BM_wrapHelpPage);

}  // namespace
}  // namespace korvane
