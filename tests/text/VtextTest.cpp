// Text nodes: layout, number fields, word wrap, loadText, drawing, signature, the scene helpers, the help text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "runtime/Runtime.h"
#include "scene/Vsprite.h"
#include "tests/support/FakeHost.h"
#include "tests/text/FontFiles.h"
#include "text/Vtext.h"

namespace korvane {
namespace {

constexpr uint32_t kPaper = 0x00101010;
constexpr uint32_t kInk = 0xFFF0E0D0;

// Every glyph '0'..'z' is a solid block 4 wide and 4 high, except 'W', which is 6 wide; space 2, lines 5.
std::vector<test::TestGlyph> blockGlyphs() {
    std::vector<test::TestGlyph> glyphs;
    for (int32_t c = '0'; c <= 'z'; ++c) {
        // 'W' has three runs of data where the others have one, giving it its 6-pixel width.
        glyphs.push_back(c == 'W' ? test::TestGlyph{6, {0x8F, 0x8F, 0x8F}} : test::TestGlyph{4, {0x0F}});
    }
    return glyphs;
}

class VtextTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_host.m_directory = test::makeTempDirectory();
        resetRuntime();
        m_font = test::loadFontBytes(m_host.m_directory, "blocks.bin", test::fontFile(2, 5, '0', blockGlyphs()));
        // The default font and colour are shared by every Vtext made without its own; TearDown
        // clears the font so it does not outlive the test's directory.
        Vtext::setDefaultFont(m_font);
        Vtext::setDefaultColour(kInk);
        registerTextNodes();
        m_pixels.assign(kWidth * kHeight, kPaper);
    }
    void TearDown() override {
        Vtext::setDefaultFont(nullptr);
        std::filesystem::remove_all(m_host.m_directory);
    }

    Ref<Vtext> text(const char* chars) { return make<Vtext>(literal(chars)); }
    // The node shows "n" followed by a number field of the given number of digits.
    Ref<Vtext> number(int32_t digits) {
        Ref<Vtext> node = make<Vtext>(literal("n"));
        node->setDigits(digits);
        return node;
    }
    void render(Vsprite* root) {
        // The node is placed before it is drawn into the test buffer.
        root->place(0, 0, kFixedOne);
        root->draw(m_pixels.data(), kWidth, kHeight, 0, 0, kWidth, kHeight);
    }
    uint32_t at(int32_t x, int32_t y) const { return m_pixels[y * kWidth + x]; }
    // The digits are stored least significant first, so they are read from the top down to print
    // in reading order.
    std::string digitsOf(const Vtext* node) const {
        std::string shown;
        for (int32_t i = node->m_digitCount - 1; i >= 0; --i) shown += static_cast<char>(node->m_digits[i]);
        return shown;
    }
    Ref<String> wrapped(const char* chars, int32_t width) {
        Ref<Vtext> node = make<Vtext>();
        // A height of 0 leaves the height to the text; only the width bounds the wrap.
        node->setSize(width, 0);
        Ref<StringBuffer> buffer = make<StringBuffer>();
        buffer->appendText(chars);
        node->setWrappedText(buffer);
        return node->getText();
    }

    static constexpr int32_t kWidth = 40;
    static constexpr int32_t kHeight = 20;
    test::FakeHost m_host;
    Ref<Vfont> m_font;
    std::vector<uint32_t> m_pixels;
};

TEST_F(VtextTest, LayoutMeasuresLinesTabsAndTheNumberField) {
    struct Case {
        const char* chars;
        int32_t width, height;
    } cases[] = {
        {"ab\ncd", 9, 10},     // the wider line plus 1
        {"ab\nWWW", 19, 10},
        {"a\tb", 18, 5},        // 1 + 4, to the tab stop at 14, + 4
        {"", 1, 5},
        {"a b\n\n", 11, 15},
    };
    // Widths count 1 for the leading pen offset plus the widest line; heights are 5 per line.
    // "ab\nWWW" gives 1 + 18 = 19, and "a b\n\n" gives 1 + 4 + 2 + 4 = 11 wide with three lines,
    // 15 high.
    for (const Case& c : cases) {
        Ref<Vtext> node = text(c.chars);
        EXPECT_EQ(node->getWidth(), c.width) << c.chars;
        EXPECT_EQ(node->getHeight(), c.height) << c.chars;
    }
    Ref<Vtext> fuel = text("Fuel:\t");
    fuel->setDigits(2);
    fuel->setNumber(7);
    const int32_t withOneDigit = fuel->getWidth();
    fuel->setNumber(42);
    // 42 has one digit more than 7, and each digit is 4 wide.
    EXPECT_EQ(fuel->getWidth(), withOneDigit + 4);
    // The checksum is the sum of the text's characters and the shown digits.
    EXPECT_EQ(fuel->m_checksum, 'F' + 'u' + 'e' + 'l' + ':' + '\t' + '4' + '2');
}

TEST_F(VtextTest, NodesWithoutFontOrTextKeepTheirSize) {
    Ref<Vtext> empty = make<Vtext>();
    empty->setSize(7, 3);
    // A node with no text keeps the size set on it through layout.
    empty->layout();
    EXPECT_EQ(empty->getWidth(), 7);
    Ref<Vtext> fontless = make<Vtext>(nullptr, literal("abc"));
    // A node without a font measures 0 wide.
    EXPECT_EQ(fontless->getWidth(), 0);
    Ref<Vtext> parent = text("abc");
    Ref<Vsprite> child = make<Vsprite>();
    child->setSize(30, 12);
    parent->add(child);
    parent->setText(literal("a"));
    EXPECT_EQ(parent->getWidth(), 30) << "a text node with children takes its first child's size";
    EXPECT_EQ(parent->getHeight(), 12);
    parent->removeAll();
}

TEST_F(VtextTest, NumberFieldSetsCountsAndWraps) {
    Ref<Vtext> node = number(3);
    node->setNumber(42);
    EXPECT_EQ(node->m_digitCount, 2);
    // Digits are kept least significant first: 42 is stored as '2', '4'.
    EXPECT_EQ(node->m_digits[0], '2');
    EXPECT_EQ(node->m_digits[1], '4');
    EXPECT_EQ(node->getNumber(), 42);
    node->increment();
    node->increment();
    EXPECT_EQ(digitsOf(node), "44");
    node->setNumber(99);
    node->increment();
    EXPECT_EQ(digitsOf(node), "100") << "a carry appends a digit while there is room";
    node->setNumber(999);
    node->increment();
    // 999 + 1 wraps to 000, keeping all three digits, and reads as 0.
    EXPECT_EQ(digitsOf(node), "000");
    EXPECT_EQ(node->getNumber(), 0);
    node->setNumber(5);
    node->decrement();
    EXPECT_EQ(node->getNumber(), 4);
    node->setNumber(12345);
    EXPECT_EQ(digitsOf(node), "345") << "at most the field's capacity, least significant kept";
    node->setNumber(0);
    EXPECT_EQ(digitsOf(node), "0");
    node->decrement();
    EXPECT_EQ(digitsOf(node), "0") << "counters do not go below zero";

    Ref<StringBuffer> chars = make<StringBuffer>();
    chars->appendText("abcd");
    // Of the four characters only the last three fit the 3-digit field.
    node->setNumberText(chars);
    EXPECT_EQ(digitsOf(node), "bcd");
    node->setDigits(1);
    EXPECT_EQ(node->m_digitCount, 1) << "a smaller field never claims more characters than it holds";

    Ref<Vtext> unset = number(2);
    const int32_t width = unset->getWidth();
    unset->increment();
    EXPECT_EQ(unset->m_digitCount, 0) << "an empty field does not count";
    EXPECT_EQ(unset->getWidth(), width);
}

TEST_F(VtextTest, WordWrapBreaksAtTheLastSpaceThatFits) {
    // "abc def" measures 1 + 12 + 2 + 12 = 27.
    EXPECT_STREQ(wrapped("abc def", 26)->chars(), "abc\ndef");
    EXPECT_STREQ(wrapped("abc def", 27)->chars(), "abc def");
    // The existing newline stays; only the second line, 27 wide, is broken.
    EXPECT_STREQ(wrapped("ab cd\nabc def", 26)->chars(), "ab cd\nabc\ndef");
    // "abcdefgh" alone measures 1 + 32 = 33, over 20, yet it has no earlier space to break at.
    EXPECT_STREQ(wrapped("abcdefgh ij", 20)->chars(), "abcdefgh\nij") << "a long word breaks at the next space";
    // "ab cd" measures 19 and fits 20; adding " ef" makes 29, so the break falls before "ef".
    EXPECT_STREQ(wrapped("ab cd ef gh", 20)->chars(), "ab cd\nef gh");
    // "ab cd" measures 19, over 18, so it breaks after "ab"; "cd ef" also measures 19 from its own
    // 1 and breaks again.
    EXPECT_STREQ(wrapped("ab cd ef", 18)->chars(), "ab\ncd\nef") << "a wrapped line is measured from 1 like any";
}

TEST_F(VtextTest, LoadTextWrapsTheFileToTheNodeWidth) {
    test::writeFile(m_host.m_directory + "help.txt", {'a', 'b', 'c', ' ', 'd', 'e', 'f', '\n', 'x', 'y'});
    Ref<Vtext> node = make<Vtext>();
    // 26 is one pixel short of "abc def" (27), so the first file line wraps.
    node->setSize(26, 0);
    node->loadText(literal("help.txt"));
    EXPECT_STREQ(node->getText()->chars(), "abc\ndef\nxy");
    // Three lines of 5 pixels each.
    EXPECT_EQ(node->getHeight(), 15);
    // A missing file leaves the text as it was.
    node->loadText(literal("/missing.txt"));
    EXPECT_STREQ(node->getText()->chars(), "abc\ndef\nxy");
}

TEST_F(VtextTest, DrawsGlyphsAtThePenSkippingSpaces) {
    Ref<Vtext> node = text("a b\nc");
    node->setPosition(2, 3);
    render(node);
    const uint32_t shadow = (kPaper >> 1) & 0x7F7F7F;
    // With the node at (2,3), 'a' covers columns 3 to 6 and rows 3 to 6, so its shadow's corner is
    // (7,7).
    EXPECT_EQ(at(2, 3), kPaper) << "the pen starts one pixel in";
    EXPECT_EQ(at(3, 3), kInk);
    EXPECT_EQ(at(6, 6), kInk);
    EXPECT_EQ(at(7, 7), shadow);
    // The pen after 'a' is at 7; the 2-pixel space covers 7 and 8, and 'b' starts at 9.
    EXPECT_EQ(at(8, 3), kPaper) << "the space is skipped";
    EXPECT_EQ(at(9, 3), kInk);
    EXPECT_EQ(at(3, 8), kInk) << "the second line starts one line height lower";
    EXPECT_EQ(at(3, 13), kPaper);
}

// The interface scale: a node drawn at a whole factor shows exactly its unscaled picture with every pixel
// magnified, text, tab, second line, number field and shadow alike.
TEST_F(VtextTest, AWholeScaleMagnifiesEveryPixelOfTheText) {
    const auto draw = [](int32_t factor, int32_t width, int32_t height) {
        Ref<Vsprite> layer = make<Vsprite>();
        // The whole factor is given in the fixed-point scale, shifted up by kFixedShift.
        layer->setScale(factor << kFixedShift);
        Ref<Vtext> node = make<Vtext>(literal("a\tW\nc d"));
        node->setDigits(2);
        node->setNumber(47);
        node->setPosition(1, 2);
        layer->add(node);
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, kPaper);
        layer->place(0, 0, kFixedOne);
        layer->draw(pixels.data(), width, height, 0, 0, width, height);
        discardTree(layer);
        return pixels;
    };
    const std::vector<uint32_t> plain = draw(1, kWidth, kHeight);
    for (int32_t factor : {2, 3}) {
        const std::vector<uint32_t> scaled = draw(factor, kWidth * factor, kHeight * factor);
        for (int32_t y = 0; y < kHeight * factor; ++y) {
            for (int32_t x = 0; x < kWidth * factor; ++x) {
                // Each scaled pixel must equal the unscaled pixel at (x / factor, y / factor).
                ASSERT_EQ(scaled[y * kWidth * factor + x], plain[(y / factor) * kWidth + x / factor])
                    << "factor " << factor << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(VtextTest, ALineLongerThanThePenCanCountDrawsNothingPastTheClip) {
    // 9363 tab stops of 14 pixels carry a 17.15 pen once round its range, back to column 0: the 'a' after
    // them would be drawn there if the pen kept counting.
    const std::string line = std::string(9363, '\t') + "a\nb";
    Ref<Vtext> node = make<Vtext>(String::copyOf(line.c_str(), static_cast<int32_t>(line.size())).get());
    node->setDigits(1);
    node->setNumber(7);
    render(node);
    // Row 1 lies inside the first line's glyphs, so any ink there would be the 'a' drawn past the
    // tabs.
    for (int32_t x = 0; x < kWidth; ++x) EXPECT_EQ(at(x, 1), kPaper) << "x " << x;
    EXPECT_EQ(at(1, 6), kInk) << "the next line is still drawn";
}

TEST_F(VtextTest, FillAndAlphaOfTextAndNumber) {
    Ref<Vsprite> panel = make<Vsprite>();
    // The panel's alpha of 0x4000 is half.
    panel->setAlpha(0x4000);
    Ref<Vtext> node = text("a");
    node->setDigits(1);
    node->setNumber(7);
    node->setFill(0xFF000080);
    panel->add(node);
    render(panel);
    const uint32_t halfInk = ((kInk >> 1) & 0x7F7F7F) + ((0xFF000080 >> 1) & 0x7F7F7F);
    // Column 0 is left to the fill, since the pen starts one pixel in.
    EXPECT_EQ(at(0, 0), 0xFF000080u);
    EXPECT_EQ(at(1, 0), halfInk) << "the text is blended by the parent's alpha";
    // The digit comes after 1 + 4 pixels of 'a', at column 5.
    EXPECT_EQ(at(5, 0), kInk) << "the number field keeps the node's own alpha";
    EXPECT_EQ(at(0, node->getHeight() - 1), 0xFF000080u) << "the background fills the node";
    panel->removeAll();
}

TEST_F(VtextTest, SignatureFollowsTextNumberAndColour) {
    Ref<Vtext> node = number(2);
    node->setNumber(1);
    // The same node is signed twice with only the number changed between the two.
    const int32_t one = node->layoutSignature(0, 0, kFixedOne);
    node->setNumber(2);
    const int32_t two = node->layoutSignature(0, 0, kFixedOne);
    EXPECT_NE(one, two);
    node->setColour(0xFF00FF00);
    EXPECT_NE(node->layoutSignature(0, 0, kFixedOne), two);
}

TEST_F(VtextTest, SceneLayoutHelpersCreateTextNodes) {
    Ref<Vsprite> column = make<Vsprite>();
    Ref<Vsprite> label, counter;
    column->addTextBelow(label, literal("Armor:\t"));
    column->addNumberTextCentered(counter, literal("Enemy:\t"), 2);
    auto* text = dynamic_cast<Vtext*>(label.get());
    auto* field = dynamic_cast<Vtext*>(counter.get());
    ASSERT_NE(text, nullptr);
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(text->getText()->chars(), "Armor:\t");
    EXPECT_EQ(field->m_digitMax, 2);
    EXPECT_EQ(label->getParent(), column);
    // The two nodes are one line each, 5 high, giving a column 10 high.
    EXPECT_EQ(column->getHeight(), 10);
    column->removeAll();
}

// Our help text must read in every font: plain printable text whose words all fit the help panel.
TEST(HelpText, FitsTheHelpPanelInEveryFont) {
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/assets/help/help.txt", std::ios::binary);
    const std::string help((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(help.size(), 500u);
    // Only newlines and printable ASCII are allowed.
    for (char c : help) EXPECT_TRUE(c == '\n' || (c >= ' ' && c <= '~')) << "character " << int(c);

    test::FakeHost host;
    host.m_directory = std::string(KORVANE_DATA_DIR) + "/";
    resetRuntime();
    for (const char* name : {"f10.bin", "f13.bin", "f16.bin"}) {
        Ref<Vfont> font = make<Vfont>();
        ASSERT_TRUE(font->loadFont(literal(name)));
        Ref<Vtext> page = make<Vtext>(font, nullptr);
        // The panel is 228 wide; a height of 0 leaves the height to the wrapped text.
        page->setSize(228, 0);
        page->loadText(literal("help.txt"));
        ASSERT_NE(page->getText(), nullptr) << name;
        // The wrap keeps lines within 228 only when every single word fits, so a wider page shows
        // a word too long for this font.
        EXPECT_LE(page->getWidth(), 228) << name << ": a word or a wrapped line is wider than the panel";
    }
}

}  // namespace
}  // namespace korvane
