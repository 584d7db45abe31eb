// The edge table: scan conversion, ordering within rows, the moving gap and its growth, styles, finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "vector/Vpolyn.h"

namespace korvane::test {
namespace {

// Coordinates given to addLine carry 15 fraction bits, so kPixel is one map pixel; edgeX reports
// sixteenths of a pixel, which makes 10 * kPixel read back as 160.
constexpr int32_t kPixel = 1 << 15;

// An edge table with `rows` rows and room for `capacity` edges before it has to grow.
Ref<Vpolyn> emptyTable(int32_t capacity, int32_t rows = 16) {
    Ref<Vpolyn> table = make<Vpolyn>();
    table->init(512, rows, capacity, 64);
    return table;
}

// Copies the packed edges of one row, the half-open range from m_rowStart[row] to m_rowStart[row +
// 1], so row + 1 may be at most the row count.
std::vector<int32_t> rowOf(const Vpolyn* table, int32_t row) {
    return std::vector<int32_t>(table->m_edges.data() + table->m_rowStart[row],
                                table->m_edges.data() + table->m_rowStart[row + 1]);
}

TEST(VpolynLines, VerticalSegmentGivesOneEdgePerRowCrossed) {
    Ref<Vpolyn> table = emptyTable(64);
    // From y = 2.5 to y = 6.9 pixels the segment crosses rows 2, 3, 4 and 5, one edge each; the
    // second segment stays inside row 4 and adds none, so finish counts 4.
    table->addLine(10 * kPixel, 2 * kPixel + kPixel / 2, 10 * kPixel, 6 * kPixel + kPixel * 9 / 10, 3, 5);
    table->addLine(20 * kPixel, 4 * kPixel + 100, 90 * kPixel, 4 * kPixel + 9000, 3, 5);  // horizontal: nothing
    EXPECT_EQ(table->finish(), 4);
    for (int32_t row = 0; row < 16; ++row) {
        const std::vector<int32_t> edges = rowOf(table, row);
        if (row < 2 || row > 5) {
            EXPECT_TRUE(edges.empty()) << row;
            continue;
        }
        ASSERT_EQ(edges.size(), 1u) << row;
        EXPECT_EQ(edgeX(edges[0]), 160);
        EXPECT_EQ(edgeDx(edges[0]), 0);
        EXPECT_EQ(edgeStyle(edges[0]), 3);  // running down: the +x side is style 0's
    }
}

TEST(VpolynLines, UpwardSegmentStoresItsOtherStyleAndSlopesBySixteenths) {
    Ref<Vpolyn> table = emptyTable(64);
    // The segment runs from x = 12 at row 4 to x = 20 at row 8, so it moves 2 pixels a row: edgeX
    // 192 (12 * 16) with a slope of 32 sixteenths, reaching 288 (18 * 16) at row 7.
    table->addLine(20 * kPixel, 8 * kPixel, 12 * kPixel, 4 * kPixel, 3, 5);
    table->finish();
    const std::vector<int32_t> top = rowOf(table, 4);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(edgeStyle(top[0]), 5);
    EXPECT_EQ(edgeX(top[0]), 192);
    EXPECT_EQ(edgeDx(top[0]), 32);
    EXPECT_EQ(edgeX(rowOf(table, 7)[0]), 288);
}

TEST(VpolynEdges, SegmentsFromOneVertexAreOrderedByTheirLean) {
    Ref<Vpolyn> table = emptyTable(64);
    // Both segments start at x = 50 in row 3; with equal x the one leaning left (negative slope)
    // must come first.
    table->addLine(50 * kPixel, 3 * kPixel, 58 * kPixel, 6 * kPixel, 1, 0);
    table->addLine(50 * kPixel, 3 * kPixel, 42 * kPixel, 6 * kPixel, 0, 2);
    table->finish();
    const std::vector<int32_t> edges = rowOf(table, 3);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_LT(edgeDx(edges[0]), 0);
    EXPECT_GT(edgeDx(edges[1]), 0);
}

TEST(VpolynEdges, OutOfRangeValuesAreClamped) {
    Ref<Vpolyn> table = emptyTable(8);
    // A negative x clamps to 0 and an oversized one to kEdgeXMax, a slope past its limit to
    // kEdgeDxMax, and style 70 beyond the 64 styles to 0; row 99 lies outside the 16 rows and adds
    // nothing to row 1.
    table->addEdge(9000, 1, 9100, 0, 70, true);
    table->addEdge(-5, 1, 20000, 0, 2, true);
    table->addEdge(5, 99, 5, 0, 2, true);
    table->finish();
    const std::vector<int32_t> edges = rowOf(table, 1);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edgeX(edges[0]), 0);
    EXPECT_EQ(edgeDx(edges[0]), kEdgeDxMax);
    EXPECT_EQ(edgeX(edges[1]), kEdgeXMax);
    EXPECT_EQ(edgeStyle(edges[1]), 0);
}

// Random rows move the gap up and down; a small capacity makes the array grow several times.
TEST(VpolynEdges, GapMovesAndGrowthKeepEveryRowSorted) {
    Ref<Vpolyn> table = emptyTable(5, 64);
    std::mt19937 rng(7);
    std::vector<std::vector<int32_t>> expected(64);
    for (int32_t i = 0; i < 5000; ++i) {
        const int32_t row = static_cast<int32_t>(rng() % 64);
        const int32_t x = static_cast<int32_t>(rng() % 8000);
        const int32_t style = static_cast<int32_t>(rng() % 60);
        table->addEdge(x, row, x, 0, style, false);
        // With a zero slope a packed edge is its x in the low bits with the style shifted left by
        // 13.
        expected[row].push_back(x | style << 13);
    }
    EXPECT_EQ(table->finish(), 5000);
    // 5000 edges from a capacity of 5 take three growth steps of kEdgeGrowth each.
    EXPECT_EQ(table->m_edgeCapacity, 5 + 3 * kEdgeGrowth);
    EXPECT_EQ(table->m_rowStart[64], 5000);
    for (int32_t row = 0; row < 64; ++row) {
        std::vector<int32_t> edges = rowOf(table, row);
        EXPECT_TRUE(std::is_sorted(edges.begin(), edges.end(),
                                   [](int32_t a, int32_t b) { return edgeX(a) < edgeX(b); }));
        std::sort(edges.begin(), edges.end());
        std::sort(expected[row].begin(), expected[row].end());
        EXPECT_EQ(edges, expected[row]) << row;
        // After finish every row's cursor is back at that row's start.
        EXPECT_EQ(table->m_rowCursor[row], table->m_rowStart[row]);
    }
    // Slots past the last edge are left zero.
    for (int32_t e = 5000; e < table->m_edgeCapacity; ++e) EXPECT_EQ(table->m_edges[e], 0);
}

TEST(VpolynEdges, FinishWithTheGapAfterTheLastRowEndsThatRowAtItsEdges) {
    Ref<Vpolyn> table = emptyTable(16);
    // Both edges fall in the last row, 15; finish still closes that row at 2 and sorts it so that
    // x = 10 comes first.
    table->addEdge(30, 15, 30, 0, 1, true);
    table->addEdge(10, 15, 10, 0, 2, true);
    EXPECT_EQ(table->finish(), 2);
    EXPECT_EQ(table->m_rowStart[15], 0);
    EXPECT_EQ(table->m_rowStart[16], 2);
    EXPECT_EQ(edgeX(table->m_edges[0]), 10);
}

TEST(VpolynStyles, ColoursFindTheirStyleOnceAndTheTableFills) {
    Ref<Vpolyn> table = make<Vpolyn>();
    // Only 3 styles fit: a repeated colour returns its first index, and a new colour in a full
    // table gets -1 without raising the count.
    table->init(512, 16, 16, 3);
    EXPECT_EQ(table->findOrAddStyle(0), 0);
    EXPECT_EQ(table->findOrAddStyle(0x123456), 1);
    EXPECT_EQ(table->findOrAddStyle(0x654321), 2);
    EXPECT_EQ(table->findOrAddStyle(0x123456), 1);
    EXPECT_EQ(table->findOrAddStyle(0x777777), -1);
    EXPECT_EQ(table->m_styleCount, 3);
}

}  // namespace
}  // namespace korvane::test
