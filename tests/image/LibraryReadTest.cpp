// Reading the library stream: base-128 numbers, part files, header, names and round trips of both formats.
#include <gtest/gtest.h>

#include "tests/image/LibraryFixture.h"

namespace korvane {
namespace {

using test::gradient;
using test::makePicture;

// Closing first makes the next read reopen whichever part file holds `position`.
class LibraryReadTest : public test::LibraryTest {
protected:
    // Reads a number at stream position `position` of the library's parts.
    int32_t numberAt(Vilib& library, int32_t position) {
        library.close();
        library.m_position = position;
        return library.readNumber();
    }
};

TEST_F(LibraryReadTest, NumbersAreBase128MostSignificantFirst) {
    // 0x81 0x00 reads as 1 << 7 | 0 = 128, because a set top bit means more bytes follow. The
    // final 0xFF promises a byte the stream lacks.
    const std::vector<uint8_t> bytes = {0x81, 0x00, 0x7F, 0x00, 0x83, 0xFF, 0x7F, 0xFF};
    writeStream(bytes);
    Ref<Vilib> library = make<Vilib>(nullptr, "lib");
    EXPECT_EQ(numberAt(*library, 0), 128);
    EXPECT_EQ(library->readNumber(), 127);
    EXPECT_EQ(library->readNumber(), 0);
    EXPECT_EQ(library->readNumber(), (3 << 14) | (0x7F << 7) | 0x7F);
    EXPECT_EQ(library->readNumber(), -1) << "the stream ends inside a number";
}

TEST_F(LibraryReadTest, EncodedNumbersReadBack) {
    // The values sit at the edges of one, two, three and four bytes of encoding, ending at the
    // largest 31-bit value.
    const std::vector<uint32_t> values = {0, 1, 127, 128, 16383, 16384, 2097151, 0x7FFFFFFF};
    std::vector<uint8_t> bytes;
    for (uint32_t v : values) picturelib::appendNumber(bytes, v);
    writeStream(bytes);
    Ref<Vilib> library = make<Vilib>(nullptr, "lib");
    library->close();
    library->m_position = 0;
    for (uint32_t v : values) EXPECT_EQ(library->readNumber(), static_cast<int32_t>(v));
}

TEST_F(LibraryReadTest, Position32768IsTheStartOfPartOne) {
    // Each part file holds 32768 bytes, so bytes 32768 and 32769 land in part 1.
    std::vector<uint8_t> bytes(32768 + 4, 0);
    bytes[32766] = 0x81;  // a number that runs over into part 1
    bytes[32767] = 0x82;
    bytes[32768] = 0x03;
    bytes[32769] = 0x45;
    writeStream(bytes);
    Ref<Vilib> library = make<Vilib>(nullptr, "lib");
    EXPECT_EQ(numberAt(*library, 32768), 3);
    EXPECT_EQ(library->m_part, 1);
    // 0x81 and 0x82 from the end of part 0, then 0x03 from part 1, give 1 << 14 | 2 << 7 | 3. The
    // read moves on into part 1.
    EXPECT_EQ(numberAt(*library, 32766), (1 << 14) | (2 << 7) | 3);
    EXPECT_EQ(library->readNumber(), 0x45);
    EXPECT_EQ(library->m_position, 32770);
}

TEST_F(LibraryReadTest, PicturesSpreadOverPartFilesDecodeExactly) {
    // Noisy run-length pictures defeat the colour cache, so the stream spans three parts.
    auto noise = [](int x, int y) {
        // Every seventh diagonal is transparent. The other pixels get hashed colours that rarely
        // repeat.
        const uint32_t h = static_cast<uint32_t>(x * 7919 + y * 104729) * 2654435761u;
        return (x + y) % 7 == 0 ? 0u : 0xFF000000u | (h >> 8);
    };
    std::vector<art::Picture> pictures = {makePicture("ground", 16, 16, false, gradient)};
    for (int i = 0; i < 11; ++i) pictures.push_back(makePicture("noise" + std::to_string(i), 60, 60, true, noise));
    const std::vector<uint8_t> stream = encode(pictures);
    ASSERT_GT(stream.size(), 2u * 32768u);
    Ref<Vilib> library = openStream(stream);
    ASSERT_EQ(library->count(), 12);
    for (int i = 11; i >= 1; --i) {  // backwards, so every read reopens a part
        Ref<Vpicture> p = library->getPicture(i);
        ASSERT_EQ(p->m_width, 60);
        for (int j = 0; j < 3600; ++j) {
            const auto got = static_cast<uint32_t>(p->m_pixels[j]);
            const uint32_t want = m_records[i].expected[j];
            // A transparent pixel is checked only for its level nibble, since its low nibble holds
            // a run count. An opaque pixel is compared with the low nibble of its top byte masked
            // off.
            if ((want >> 28) == 0) {
                ASSERT_EQ(got >> 28, 0u) << i << ":" << j;
            } else {
                ASSERT_EQ(got & 0xF0FFFFFFu, want) << i << ":" << j;
            }
        }
    }
}

TEST_F(LibraryReadTest, HeaderGivesNamesSizesAndHotSpots) {
    art::Picture ground = makePicture("ground", 16, 8, false, gradient);
    // Column 0 is transparent, so the icon is not opaque. A hot y of 300 needs more than 8 bits
    // and must come back whole.
    art::Picture icon = makePicture("icon", 5, 7, true, [](int x, int) { return x == 0 ? 0u : 0xFFFFFFFFu; });
    icon.hotX = 2;
    icon.hotY = 300;
    Ref<Vilib> library = open({ground, icon});
    ASSERT_EQ(library->count(), 2);
    EXPECT_EQ(library->indexOf("icon"), 1);
    EXPECT_EQ(library->indexOf("ground"), 0);
    // Names must match exactly; a prefix is not found.
    EXPECT_EQ(library->indexOf("groun"), -1);
    ASSERT_NE(library->m_cache[0], nullptr) << "picture 0 is decoded at load";
    EXPECT_EQ(library->m_cache[1], nullptr);
    Ref<Vpicture> p = library->getPicture(1);
    // The run-length record reads as type 'r' and the JPEG record as type 'j'.
    EXPECT_EQ(p->m_type, 'r');
    EXPECT_EQ(p->m_opaque, 0);
    EXPECT_EQ(p->m_hotX, 2);
    EXPECT_EQ(p->m_hotY, 300);
    EXPECT_EQ(library->m_cache[0]->m_type, 'j');
    EXPECT_EQ(library->m_cache[0]->m_opaque, 1);
}

TEST_F(LibraryReadTest, JpegRecordsShareTheFirstRecordsHeaders) {
    auto masked = [](int x, int y) { return (gradient(x, y) & 0xFFFFFF) | (x < 4 ? 0u : x < 8 ? 0x88000000u : 0xFF000000u); };
    Ref<Vilib> library = open({makePicture("a", 16, 8, false, gradient), makePicture("b", 24, 16, false, masked),
                               makePicture("c", 8, 32, false, gradient)});
    // Decoding picture 2 before picture 1 checks that each JPEG record reads its shared headers on
    // its own.
    for (int i : {2, 1}) {
        Ref<Vpicture> p = library->getPicture(i);
        ASSERT_EQ(p->m_width * p->m_height, p->m_pixels.length());
        for (int j = 0; j < p->m_pixels.length(); ++j) {
            const int x = j % p->m_width, y = j / p->m_width;
            const auto got = static_cast<uint32_t>(p->m_pixels[j]);
            const uint32_t source = i == 1 ? masked(x, y) : gradient(x, y);
            const uint32_t level = (source >> 24) == 0 ? 0 : (source >> 24) == 0x88 ? 8 : 15;
            ASSERT_EQ(got >> 28, level) << i << ":" << j;
            if (level == 15) {
                // JPEG is lossy, so the red channel only has to land within 24 of the source.
                EXPECT_NEAR(static_cast<int>((got >> 16) & 0xFF), static_cast<int>((source >> 16) & 0xFF), 24);
            }
        }
    }
    EXPECT_EQ(library->getPicture(1)->m_opaque, 0);
    EXPECT_EQ(library->getPicture(2)->m_opaque, 1);
}

TEST_F(LibraryReadTest, IndexOutsideTheLibraryGivesNoPictureAndDrawsNothing) {
    Ref<Vilib> library = open({makePicture("a", 4, 4, false, gradient)});
    uint32_t frame[16] = {};
    // Index 1 equals the count, the first index past the end.
    for (int32_t index : {-1, 1, 1000}) {
        EXPECT_EQ(library->getPicture(index), nullptr);
        // The arguments are frame, stride, height, clip rectangle, position, scale, depth and
        // alpha. An invalid index returns 0 and leaves the frame untouched.
        EXPECT_EQ(library->drawPicture(index, frame, 4, 4, 0, 0, 4, 4, 0, 0, 0x8000, 0, 0x8000), 0);
        library->dropPicture(index);
        library->forget(index);
    }
    for (uint32_t p : frame) EXPECT_EQ(p, 0u);
    EXPECT_EQ(library->drawPicture(0, frame, 4, 4, 0, 0, 4, 4, 0, 0, 0x8000, 0, 0x8000), 1);
    // Frame pixel 5 is (1, 1) of the 4 x 4 frame.
    EXPECT_NE(frame[5], 0u);
}

}  // namespace
}  // namespace korvane
