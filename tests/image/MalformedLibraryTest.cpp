// Damaged libraries: whatever cannot be decoded comes out empty, and nothing reads or writes out of bounds.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "image/PictureCodec.h"
#include "tests/image/LibraryFixture.h"

namespace korvane {
namespace {

using test::gradient;
using test::makePicture;

class MalformedLibraryTest : public test::LibraryTest {
protected:
    // This builds two JPEG records ('a' is opaque; 'b' has holes, so it needs an alpha mask) and
    // one run-length record 'c'. It also fills m_records, which the helpers below rely on.
    std::vector<uint8_t> smallLibrary() {
        auto holes = [](int x, int y) { return (x + y) % 3 == 0 ? 0u : gradient(x, y); };
        return encode({makePicture("a", 16, 8, false, gradient), makePicture("b", 8, 8, false, holes),
                       makePicture("c", 12, 6, true, holes)});
    }
    // Every picture is either whole or empty (0 x 0 without pixels).
    void expectWholeOrEmpty(Vilib& library, const std::string& context) {
        for (int i = 0; i < library.count(); ++i) {
            Ref<Vpicture> p = library.getPicture(i);
            ASSERT_NE(p, nullptr) << context;
            const bool empty = p->m_width == 0 && p->m_height == 0 && p->m_pixels.empty();
            ASSERT_TRUE(empty || p->m_pixels.length() == p->m_width * p->m_height) << context << " picture " << i;
            uint32_t frame[64] = {};
            library.drawPicture(i, frame, 8, 8, 0, 0, 8, 8, 0, 0, 0x8000, 0, 0x8000);
        }
    }
    // Position of record `index` in the stream.
    size_t recordStart(const std::vector<uint8_t>& stream, size_t index) {
        // Records sit at the end of the stream in order, so the start of record `index` is the
        // stream size minus the sizes of that record and all later ones. With three records,
        // recordStart(1) = size - s2 - s1.
        size_t end = stream.size();
        for (size_t i = m_records.size(); i-- > index;) end -= m_records[i].bytes.size();
        return end;
    }
};

TEST_F(MalformedLibraryTest, EveryTruncationLoadsWithoutHarm) {
    const std::vector<uint8_t> stream = smallLibrary();
    // The step is 1 byte through the first 300 bytes, where the header lies, and 7 bytes after
    // that.
    for (size_t length = 0; length < stream.size(); length += length < 300 ? 1 : 7) {
        Ref<Vilib> library = openStream(std::vector<uint8_t>(stream.begin(), stream.begin() + static_cast<ptrdiff_t>(length)));
        expectWholeOrEmpty(*library, "length " + std::to_string(length));
        // A header cut short gives no pictures at all. Once the header is whole but record 0 is
        // cut, picture 0 comes out empty.
        if (length < recordStart(stream, 0)) {
            EXPECT_EQ(library->count(), 0) << "a header that ends early gives an empty library";
        } else if (length < recordStart(stream, 1)) {
            EXPECT_EQ(library->getPicture(0)->m_width, 0);
        }
    }
}

// No part file exists under this name.
TEST_F(MalformedLibraryTest, MissingLibraryIsEmpty) {
    Ref<Vilib> library = make<Vilib>(nullptr, "absent");
    EXPECT_EQ(library->count(), 0);
    EXPECT_EQ(library->getPicture(0), nullptr);
}

TEST_F(MalformedLibraryTest, LyingHeaderNumbers) {
    struct Case {
        const char* name;
        std::vector<uint8_t> header;
    };
    // Each header is a few base-128 numbers with no names or records behind them. Every case must
    // end as an empty library.
    const std::vector<Case> cases = {
        {"huge count", {0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x10}},
        {"number wider than 31 bits", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"huge buffer", {0x01, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"sizes past 2 GB", {0x02, 0x10, 0x87, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x87, 0xFF, 0xFF, 0xFF, 0x7F, 0x00}},
    };
    for (const Case& c : cases) {
        Ref<Vilib> library = openStream(c.header);
        EXPECT_EQ(library->count(), 0) << c.name;
    }
}

TEST_F(MalformedLibraryTest, RecordThatDoesNotFitTheBufferIsEmpty) {
    smallLibrary();
    // Record 0's data goes to the buffer's front, every other record's behind the shared headers.
    auto need = [&](size_t i) { return (i == 0 ? 0 : kSharedJpegHeader) + m_records[i].dataSize; };
    size_t largest = 0;
    for (size_t i = 1; i < m_records.size(); ++i) {
        if (need(i) > need(largest)) largest = i;
    }
    // The same library, its header claiming one byte too few for the largest record.
    std::vector<uint8_t> stream;
    // The layout is the record count, then the buffer size, then for each record its byte size, a
    // name-length byte and the name, and finally all record bytes in order.
    picturelib::appendNumber(stream, static_cast<uint32_t>(m_records.size()));
    picturelib::appendNumber(stream, static_cast<uint32_t>(need(largest) - 1));
    for (const picturelib::Record& r : m_records) {
        picturelib::appendNumber(stream, static_cast<uint32_t>(r.bytes.size()));
        stream.push_back(static_cast<uint8_t>(r.name.size()));
        stream.insert(stream.end(), r.name.begin(), r.name.end());
    }
    for (const picturelib::Record& r : m_records) stream.insert(stream.end(), r.bytes.begin(), r.bytes.end());
    Ref<Vilib> library = openStream(stream);
    ASSERT_EQ(library->count(), 3);
    for (int i = 0; i < 3; ++i) {
        // Only the record that no longer fits comes out empty; the others still decode.
        EXPECT_EQ(library->getPicture(i)->m_width == 0, static_cast<size_t>(i) == largest) << i;
    }
}

TEST_F(MalformedLibraryTest, CorruptJpegDataGivesAnEmptyPictureAndGoesOn) {
    std::vector<uint8_t> stream = smallLibrary();
    const size_t b = recordStart(stream, 1);
    // 0xFF bytes inside record 1, where compressed data would be, read as markers.
    for (size_t i = b + 10; i < b + 40; ++i) stream[i] = 0xFF;  // markers where entropy data belongs
    const size_t a = recordStart(stream, 0);
    std::vector<uint8_t> badHeader = stream;
    // Record 0 starts with its numbers. The two bytes after them begin its JPEG data, where the
    // start-of-image marker sits.
    const size_t numbers = m_records[0].bytes.size() - static_cast<size_t>(m_records[0].dataSize);
    badHeader[a + numbers] = 0x00;  // no start-of-image marker: fatal to libjpeg, for every JPEG record
    badHeader[a + numbers + 1] = 0x00;
    {
        Ref<Vilib> library = openStream(stream);
        expectWholeOrEmpty(*library, "corrupt entropy data");
        // The run-length record 'c' is 12 pixels wide when whole.
        EXPECT_EQ(library->getPicture(2)->m_width, 12) << "the run-length record after it is unharmed";
    }
    Ref<Vilib> library = openStream(badHeader);
    expectWholeOrEmpty(*library, "corrupt headers");
    // Record 1 builds on record 0's headers, so breaking record 0's marker empties both JPEG
    // pictures.
    EXPECT_EQ(library->getPicture(0)->m_width, 0);
    EXPECT_EQ(library->getPicture(1)->m_width, 0);
    EXPECT_EQ(library->getPicture(2)->m_width, 12);
}

TEST_F(MalformedLibraryTest, UnusableRecordFields) {
    struct Case {
        const char* name;
        std::vector<uint32_t> numbers;  // type, width, height, hot x, hot y
    };
    const std::vector<Case> cases = {
        {"unknown type", {'x', 4, 4, 0, 0}},
        {"zero width", {'r', 0, 4, 0, 0}},
        {"too wide", {'r', 5000, 1, 0, 0}},
        {"too many pixels", {'o', 4096, 4096, 0, 0}},
        {"hot spot beyond 16 bits", {'r', 4, 4, 40000, 0}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> record;
        for (uint32_t n : c.numbers) picturelib::appendNumber(record, n);
        // A minimal run-length body follows the five numbers: one literal, two cached pixels and
        // the end marker.
        for (uint8_t data : {0x7F, 0xFF, 150, 150, 134}) record.push_back(data);
        // The header holds count 1, a buffer size of 0x70, the record's size, and a one-letter
        // name.
        std::vector<uint8_t> stream = {1, 0x70, static_cast<uint8_t>(record.size()), 1, 'z'};
        for (uint8_t byte : record) stream.push_back(byte);
        Ref<Vilib> library = openStream(stream);
        ASSERT_EQ(library->count(), 1) << c.name;
        EXPECT_EQ(library->getPicture(0)->m_width, 0) << c.name;
        EXPECT_TRUE(library->getPicture(0)->m_pixels.empty()) << c.name;
    }
}

// An index whose records claim to span thousands of part files: each picture's line names the first and
// the last part, so the report stays one short line (it once listed every part, megabytes a picture).
TEST_F(MalformedLibraryTest, RecordSpanningEveryPartIsNamedByItsEnds) {
    std::ifstream kept(KORVANE_SOURCE_DIR "/fuzz/crashes/picturelib_fuzz/slow-index-spanning-every-part",
                       std::ios::binary);
    const std::vector<uint8_t> stream((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(stream.empty());
    // This captures what loading writes to stderr. At least one line must name a range as " to ",
    // and no line may reach 400 characters.
    testing::internal::CaptureStderr();
    Ref<Vilib> library = openStream(stream);
    expectWholeOrEmpty(*library, "kept input");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(" to "), std::string::npos);
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 400u) << line.substr(0, 200);
}

}  // namespace
}  // namespace korvane
