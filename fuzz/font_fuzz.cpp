// The font reader over arbitrary bytes, a few glyphs drawn into a small clipped buffer, then the same
// bytes read as a text file, wrapped, laid out and drawn in that font.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "runtime/Runtime.h"
#include "text/Vtext.h"

// fuzz-max-len: 36864 (a text file is cut at 32768 bytes; the font itself is a few kilobytes).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    if (!fuzz::storeInput("font.bin", data, size)) return 0;

    resetRuntime();
    Ref<Vfont> font = make<Vfont>();
    font->loadFont(literal("font.bin"));
    constexpr int32_t kStride = 24, kRows = 20;
    uint32_t pixels[kStride * kRows] = {};
    const int32_t codes[] = {'A', 'g', '0', ' ', font->m_firstChar, font->m_lastChar, 255};
    int32_t x = -3 << 15;
    for (int32_t code : codes) {
        font->drawChar(code, pixels, kStride, kRows, 1, 1, kStride - 1, kRows - 1, x, (code & 7) << 14, 0xFFFFFFFF,
                       (code & 1) != 0 ? 0x8000 : 0x5000);
        x += font->charWidth(code) << 15;
    }
    font->stringWidth(literal("Fuel:\t42"));

    Ref<Vtext> text = make<Vtext>(font, nullptr);
    text->setSize(40, 0);
    text->loadText(literal("font.bin"));
    text->setDigits(3);
    text->setNumber(static_cast<int32_t>(size));
    text->increment();
    text->setPosition(-2, 1);
    text->place(0, 0, kFixedOne);
    text->draw(pixels, kStride, kRows, 0, 0, kStride, kRows);
    return 0;
}
