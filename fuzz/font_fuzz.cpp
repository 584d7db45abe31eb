// The font reader over arbitrary bytes, a few glyphs drawn into a small clipped buffer, then the same
// bytes read as a text file, wrapped, laid out and drawn in that font.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/Host.h"
#include "runtime/Runtime.h"
#include "text/Vtext.h"

namespace {

class DirectoryHost : public korvane::Host {
public:
    int32_t tickCount() override { return 0; }
    void sleep(int32_t) override {}
    const char* programDirectory() override { return m_directory.c_str(); }
    void present(korvane::Vdisplay*, const uint32_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    std::string m_directory;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    static DirectoryHost directoryHost;
    static const std::string file = [] {
        char name[] = "/tmp/korvane-font-fuzz-XXXXXX";
        directoryHost.m_directory = std::string(mkdtemp(name)) + "/";
        setHost(&directoryHost);
        return directoryHost.m_directory + "font.bin";
    }();
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, out);
    std::fclose(out);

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
