// The shape file reader: bit fields, tag headers, shapes into edges, styles, curves and damaged files.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "tests/vector/MapFixture.h"

namespace korvane::test {
namespace {

using tools::ShapePath;

// Edges of one row as (x, style) pairs.
std::vector<std::pair<int32_t, int32_t>> rowEdges(const Vpolyn* map, int32_t row) {
    std::vector<std::pair<int32_t, int32_t>> edges;
    for (int32_t e = map->m_rowStart[row]; e < map->m_rowStart[row + 1]; ++e)
        edges.emplace_back(edgeX(map->m_edges[e]), edgeStyle(map->m_edges[e]));
    return edges;
}

TEST(VswfBits, FieldsAreReadMostSignificantBitFirstAndSignExtended) {
    MapFixture fixture;
    fixture.writeBytes({0b10110011, 0b11110000, 0x34, 0x12, 0xFF, 0x0F}, "bits");
    Ref<Vswf> reader = make<Vswf>();
    reader->m_stream = openResource("bits");
    EXPECT_EQ(reader->readBits(3), 0b101);
    EXPECT_EQ(reader->readSignedBits(3), -4);
    EXPECT_EQ(reader->readBits(6), 0b111111);
    EXPECT_EQ(reader->readUI16(), 0x1234);  // aligned: the rest of the second byte is dropped
    EXPECT_EQ(reader->readSignedBits(12), -16);
    EXPECT_EQ(reader->readUI8(), -1);
    EXPECT_TRUE(reader->m_atEnd);
}

TEST(VswfBits, TagHeadersWithShortAndLongLengths) {
    MapFixture fixture;
    // Code 2 with length 5; code 22 with the long form (63) and a length of 70000.
    const uint16_t shortHeader = 2 << 6 | 5;
    const uint16_t longHeader = 22 << 6 | 0x3F;
    fixture.writeBytes({shortHeader & 0xFF, shortHeader >> 8, 0, 0, 0, 0, 0, longHeader & 0xFF, longHeader >> 8,
                        0x70, 0x11, 0x01, 0x00},
                       "tags");
    Ref<Vswf> reader = make<Vswf>();
    reader->m_stream = openResource("tags");
    EXPECT_EQ(reader->readTagHeader(), 2);
    EXPECT_EQ(reader->m_tagEnd, 7);
    for (int32_t i = 0; i < 5; ++i) reader->readByte();
    EXPECT_EQ(reader->readTagHeader(), 22);
    EXPECT_EQ(reader->m_tagEnd, 13 + 70000);
    EXPECT_EQ(reader->readTagHeader(), -1);
}

TEST(VswfShapes, SolidSquareGivesOneEdgePerRowOnEachSide) {
    MapFixture fixture;
    // Map pixels 100..200 across, rows 50..150.
    fixture.writeShapes({0x00304000}, {MapFixture::rectangle(1600, 800, 3200, 2400, 1)});
    Ref<VpolyTerrain> map = fixture.load();
    EXPECT_EQ(map->m_styleCount, 2);
    EXPECT_EQ(map->m_styleColour[1], 0x00304000);
    for (int32_t row : {0, 49, 150, 511}) EXPECT_TRUE(rowEdges(map, row).empty()) << row;
    for (int32_t row : {50, 100, 149}) {
        const auto edges = rowEdges(map, row);
        ASSERT_EQ(edges.size(), 2u) << row;
        EXPECT_EQ(edges[0], std::make_pair(1600, 1));
        EXPECT_EQ(edges[1], std::make_pair(3200, 0));
    }
    EXPECT_FALSE(fixture.m_reader->m_damaged || fixture.m_reader->m_clamped);
}

TEST(VswfShapes, OtherTagsAreSkippedByteForByte) {
    MapFixture fixture;
    std::vector<uint8_t> bytes = tools::ShapeWriter().write(8192, {0x000000FF}, {MapFixture::rectangle(0, 0, 800, 800, 1)});
    // Insert a tag 9 (background colour, 3 bytes) and a long tag 77 of 4 bytes after the header (21 bytes).
    const std::vector<uint8_t> extra = {0x43, 0x02, 1, 2, 3, 0x7F, 0x13, 4, 0, 0, 0, 2, 0x3F, 0x02, 0x00};
    bytes.insert(bytes.begin() + 21, extra.begin(), extra.end());
    fixture.writeBytes(bytes);
    Ref<VpolyTerrain> map = fixture.load();
    EXPECT_EQ(rowEdges(map, 10), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {800, 0}}));
    EXPECT_FALSE(fixture.m_reader->m_damaged);
}

TEST(VswfShapes, FillIndexZeroLeavesThatSideUnfilled) {
    MapFixture fixture;
    // A lone vertical line with fill only on its right: style 1 from x = 100 pixels to the row's end.
    ShapePath line{1600, 0, 1, 0, {{false, 0, 0, 1600, 1600}}};
    ShapePath back{2400, 1600, 0, 0, {{false, 0, 0, 2400, 0}}};
    fixture.writeShapes({0x00FF0000}, {line, back});
    Ref<VpolyTerrain> map = fixture.load();
    EXPECT_EQ(rowEdges(map, 5), (std::vector<std::pair<int32_t, int32_t>>{{1600, 1}, {2400, 0}}));
}

TEST(VswfShapes, VersionThreeColoursKeepTheirAlpha) {
    MapFixture fixture;
    std::vector<uint8_t> base = tools::ShapeWriter().write(8192, {0x10}, {});

    // DefineShape3: id, bounds (n = 2: zeros), two RGBA fills differing in alpha, no lines, 2 fill bits.
    std::vector<uint8_t> body = {1, 0, 0x10, 0x00, 2, 0, 10, 20, 30, 0x80, 0, 10, 20, 30, 0xFF, 0, 0x20, 0x00};
    std::vector<uint8_t> file;
    file.reserve(64);
    for (int32_t i = 0; i < 21; ++i) file.push_back(base[i]);
    file.push_back(static_cast<uint8_t>((32 << 6 | static_cast<int>(body.size())) & 0xFF));
    file.push_back(static_cast<uint8_t>((32 << 6) >> 8));
    file.insert(file.end(), body.begin(), body.end());
    file.push_back(0);
    file.push_back(0);
    fixture.writeBytes(file);
    Ref<VpolyTerrain> map = fixture.load();
    ASSERT_EQ(map->m_styleCount, 3);
    EXPECT_EQ(static_cast<uint32_t>(map->m_styleColour[1]), 0x800A141Eu);
    EXPECT_EQ(static_cast<uint32_t>(map->m_styleColour[2]), 0xFF0A141Eu);
}

TEST(VswfShapes, PointsOutsideTheMapAndStylesBeyondTheTableAreClamped) {
    MapFixture fixture;
    // A rectangle reaching past the right and bottom of the frame, in the third of three styles.
    fixture.writeShapes({0x000010, 0x000020, 0x000030}, {MapFixture::rectangle(4000, 8000, 9000, 9000, 3)});
    Ref<VpolyTerrain> map = fixture.load(64, 3);
    EXPECT_TRUE(fixture.m_reader->m_clamped);
    EXPECT_FALSE(fixture.m_reader->m_damaged);
    EXPECT_EQ(map->m_styleCount, 3);
    // The style that found no room falls back to 0; every edge stays within the map.
    for (int32_t row = 0; row < 512; ++row) {
        for (auto [x, style] : rowEdges(map, row)) {
            EXPECT_LE(x, kEdgeXMax);
            EXPECT_EQ(style, 0);
        }
    }
    EXPECT_EQ(rowEdges(map, 511).size(), 2u);
}

TEST(VswfShapes, DamagedFilesStopWithATableThatIsStillSound) {
    const std::vector<uint8_t> good =
        tools::ShapeWriter().write(8192, {0x000040}, {MapFixture::rectangle(800, 800, 1600, 1600, 1)});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {{"empty", {}},
                               {"compressed", good},
                               {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
                               {"zero frame", good},
                               {"fill index past the styles", good}};
    cases[1].bytes[0] = 'C';
    cases[3].bytes[8] = 0x08;  // RECT with 1-bit fields: a frame of zero width
    cases[4].bytes[44] = 0xF0;  // 15-bit fill indices
    for (const Case& c : cases) {
        MapFixture fixture;
        fixture.writeBytes(c.bytes);
        Ref<VpolyTerrain> map = fixture.load();
        EXPECT_LE(map->m_rowStart[512], map->m_edgeCapacity) << c.what;
        for (int32_t row = 0; row < 512; ++row) EXPECT_LE(map->m_rowStart[row], map->m_rowStart[row + 1]) << c.what;
        EXPECT_TRUE(fixture.m_reader->m_damaged) << c.what;
    }
}

// A second shape whose fill index lies past its own style list, though within the first shape's longer list,
// is damage: the index does not fall back on the first list's styles.
TEST(VswfShapes, FillIndexIsCheckedAgainstTheShapesOwnStyles) {
    const std::vector<uint8_t> first = tools::ShapeWriter().write(
        8192, {0x000010, 0x000020, 0x000030}, {MapFixture::rectangle(800, 800, 1600, 1600, 3)});
    const std::vector<uint8_t> second =
        tools::ShapeWriter().write(8192, {0x000040, 0x000050}, {MapFixture::rectangle(3200, 3200, 4000, 4000, 3)});
    // The header is 21 bytes; a file ends with the show-frame and end tags (4 bytes).
    std::vector<uint8_t> bytes(first.begin(), first.end() - 4);
    bytes.insert(bytes.end(), second.begin() + 21, second.end());
    MapFixture fixture;
    fixture.writeBytes(bytes);
    Ref<VpolyTerrain> map = fixture.load();
    EXPECT_TRUE(fixture.m_reader->m_damaged);
    EXPECT_EQ(rowEdges(map, 75), (std::vector<std::pair<int32_t, int32_t>>{{800, 3}, {1600, 0}}));
    for (int32_t row = 200; row < 250; ++row) {
        for (auto [x, style] : rowEdges(map, row)) EXPECT_NE(style, 3) << row << ": " << x;
    }
}

// Records the segments a curve is flattened into.
class SegmentRecorder : public Vpolyn {
public:
    void addLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t, int32_t) override {
        segments.push_back({x0, y0, x1, y1});
    }
    std::vector<std::array<int32_t, 4>> segments;
};

TEST(VswfCurves, CurveWithinOneRowIsOneLine) {
    Ref<SegmentRecorder> target = make<SegmentRecorder>();
    Ref<Vswf> reader = make<Vswf>();
    reader->m_target = target;
    reader->curve(10 << 15, (5 << 15) + 100, 40 << 15, (5 << 15) + 9000, 80 << 15, (5 << 15) + 30000);
    ASSERT_EQ(target->segments.size(), 1u);
    EXPECT_EQ(target->segments[0], (std::array<int32_t, 4>{10 << 15, (5 << 15) + 100, 80 << 15, (5 << 15) + 30000}));
}

TEST(VswfCurves, CurveAcrossRowsIsSplitUntilItsPiecesFollowIt) {
    Ref<SegmentRecorder> target = make<SegmentRecorder>();
    Ref<Vswf> reader = make<Vswf>();
    reader->m_target = target;
    const double ax = 10, ay = 10, cx = 200, cy = 30, bx = 60, by = 150;
    reader->curve(10 << 15, 10 << 15, 200 << 15, 30 << 15, 60 << 15, 150 << 15);
    ASSERT_GT(target->segments.size(), 8u);
    EXPECT_EQ(target->segments.front()[0], 10 << 15);
    EXPECT_EQ(target->segments.back()[3], 150 << 15);
    for (size_t i = 0; i < target->segments.size(); ++i) {
        const auto& s = target->segments[i];
        if (i > 0) {
            EXPECT_EQ(s[0], target->segments[i - 1][2]);
            EXPECT_EQ(s[1], target->segments[i - 1][3]);
        }
        // Every joint lies within two pixels of the exact curve.
        double best = 1e9;
        for (double t = 0; t <= 1; t += 1.0 / 4096) {
            const double x = (1 - t) * (1 - t) * ax + 2 * t * (1 - t) * cx + t * t * bx;
            const double y = (1 - t) * (1 - t) * ay + 2 * t * (1 - t) * cy + t * t * by;
            best = std::min(best, std::hypot(x - s[2] / 32768.0, y - s[3] / 32768.0));
        }
        EXPECT_LT(best, 2.0) << i;
    }
}

TEST(VswfCurves, SegmentDistance) {
    Ref<Vswf> reader = make<Vswf>();
    EXPECT_EQ(reader->segmentDistance2(0, 0, 0, 0, 10, 0), 0);
    EXPECT_EQ(reader->segmentDistance2(5, 3, 0, 0, 10, 0), 9);
    EXPECT_EQ(reader->segmentDistance2(5, 3, 4, 4, 4, 4), INT32_MAX);
    EXPECT_EQ(reader->segmentDistance2(-5, 3, 0, 0, 10, 0), INT32_MAX);
}

}  // namespace
}  // namespace korvane::test
