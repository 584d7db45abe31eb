// Spans kept per map row: which rows keep their edges' order, that on those rows the style search finds
// the same answer from every cursor, and that kept spans answer every query as styleAt does, on rows that
// keep their order and on rows whose edges cross.
#include <gtest/gtest.h>

#include <random>

#include "tests/vector/MapFixture.h"
#include "tools/map/MapField.h"
#include "tools/map/MapShapes.h"
#include "vector/MapQuery.h"

namespace korvane::test {
namespace {

constexpr int32_t kPixel = 1 << 15;
constexpr int32_t kRows = 8;

int32_t packedEdge(int32_t xs, int32_t dx) {
    return static_cast<int32_t>(static_cast<uint32_t>(xs) | (1u << 13) | (static_cast<uint32_t>(dx) << 19));
}

struct OrderCase {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> edges;  // start and run, sixteenths of a pixel
    bool ordered;
};

TEST(EdgesKeepOrder, HoldsWhileNoEdgeCrossesTheNextWithinTheRow) {
    const OrderCase cases[] = {
        {"no edges", {}, true},
        {"upright edges apart", {{100, 0}, {120, 0}}, true},
        {"upright edges at one x", {{100, 0}, {100, 0}}, true},
        {"parallel slants", {{100, 16}, {110, 16}}, true},
        {"slants meeting at the row's foot", {{100, 20}, {110, 10}}, true},
        {"a slant running past an upright edge", {{100, 40}, {120, 0}}, false},
        {"slants crossing", {{100, 20}, {110, -20}}, false},
        {"a later edge starting left of the one before", {{120, 0}, {100, 0}}, false},
        {"the crossing pair after an ordered one", {{50, 0}, {100, 40}, {120, 0}}, false},
    };
    for (const OrderCase& c : cases) {
        std::vector<int32_t> edges;
        for (const auto& [xs, dx] : c.edges) edges.push_back(packedEdge(xs, dx));
        EXPECT_EQ(edgesKeepOrder(edges.data(), static_cast<int32_t>(edges.size())), c.ordered) << c.what;
    }
}

// A table of kRows rows, each with a few short edges near one another, so that many rows have edges that
// cross and many do not.
Ref<Vpolyn> tangledTable(uint32_t seed) {
    std::mt19937 rng(seed);
    Ref<Vpolyn> table = make<Vpolyn>();
    table->init(16, kRows, 64, 64);
    for (int32_t row = 0; row < kRows; ++row) {
        const int32_t count = 1 + static_cast<int32_t>(rng() % 4);
        for (int32_t e = 0; e < count; ++e) {
            const int32_t x = 100 + static_cast<int32_t>(rng() % 40);
            const int32_t dx = static_cast<int32_t>(rng() % 49) - 24;
            table->addEdge(x, row, x + dx, 0, 1 + static_cast<int32_t>(rng() % 5), e == 0);
        }
    }
    table->finish();
    return table;
}

struct Answer {
    int32_t style, x0, x1;
    bool operator==(const Answer&) const = default;
};

Answer ask(Vpolyn* table, int32_t x, int32_t z) {
    const int32_t style = styleAt(table, x, z);
    return {style, table->m_spanX0, table->m_spanX1};
}

TEST(KeptSpans, OnRowsThatKeepTheirOrderEveryCursorFindsTheSameSpan) {
    int32_t ordered = 0, crossing = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Ref<Vpolyn> table = tangledTable(seed);
        std::mt19937 rng(seed);
        for (int32_t row = 0; row < kRows; ++row) {
            const int32_t first = table->m_rowStart[row], end = table->m_rowStart[row + 1];
            if (table->m_orderedRows[row] == 0) {
                ++crossing;
                continue;
            }
            ++ordered;
            for (int32_t i = 0; i < 200; ++i) {
                const int32_t x = (90 << 11) + static_cast<int32_t>(rng() % (90 << 11));
                const int32_t z = row * kPixel + static_cast<int32_t>(rng() % kPixel);
                table->m_rowCursor[row] = first;
                const Answer expected = ask(table, x, z);
                for (int32_t cursor = first + 1; cursor < end; ++cursor) {
                    table->m_rowCursor[row] = cursor;
                    ASSERT_EQ(ask(table, x, z), expected) << "seed " << seed << " row " << row << " cursor " << cursor;
                }
            }
        }
    }
    EXPECT_GT(ordered, 40);
    EXPECT_GT(crossing, 40);
}

// Two copies of a map asked the same queries, one through styleAt and one through kept spans: the answers
// and the span caches agree after every query.
void expectSameAnswers(Vpolyn* plain, Vpolyn* kept, const std::vector<std::pair<int32_t, int32_t>>& points) {
    KeptSpans spans;
    spans.reset(kept);
    for (const auto& [x, z] : points) {
        const int32_t style = styleAt(plain, x, z);
        ASSERT_EQ(spans.styleAt(kept, x, z), style) << x << "," << z;
        ASSERT_EQ(kept->m_spanRow, plain->m_spanRow);
        ASSERT_EQ(kept->m_spanX0, plain->m_spanX0);
        ASSERT_EQ(kept->m_spanX1, plain->m_spanX1);
        ASSERT_EQ(kept->m_spanStyle, plain->m_spanStyle);
    }
}

// Points as a ray meets them (short runs along a line, the row changing now and then) and scattered.
std::vector<std::pair<int32_t, int32_t>> queryPoints(uint32_t seed, int32_t width, int32_t height, int32_t count) {
    std::mt19937 rng(seed);
    std::vector<std::pair<int32_t, int32_t>> points;
    int32_t x = 0, z = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (i % 50 == 0) x = static_cast<int32_t>(rng() % width), z = static_cast<int32_t>(rng() % height);
        if (i % 3 == 0) {
            points.emplace_back(static_cast<int32_t>(rng()), static_cast<int32_t>(rng()));
            continue;
        }
        x += static_cast<int32_t>(rng() % 0x3000) - 0x1000;
        z += static_cast<int32_t>(rng() % 0x6000);
        points.emplace_back(x, z);
    }
    return points;
}

TEST(KeptSpans, AnswerAsStyleAtOnTablesWithCrossingEdges) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Ref<Vpolyn> plain = tangledTable(seed), kept = tangledTable(seed);
        expectSameAnswers(plain, kept, queryPoints(seed, 16 * kPixel, kRows * kPixel, 400));
    }
}

TEST(KeptSpans, AnswerAsStyleAtOnTheGeneratedMap) {
    const tools::MapField field = tools::generateField(0x4B4D4150, 63);
    MapFixture fixture;
    fixture.writeBytes(tools::ShapeWriter().write(tools::kFrameTwips, field.colours, tools::traceOutlines(field.label)));
    Ref<VpolyTerrain> plain = fixture.load(13007, 64), kept = fixture.load(13007, 64);
    int32_t ordered = 0;
    for (int32_t row = 0; row < kept->m_height; ++row) ordered += kept->m_orderedRows[row];
    EXPECT_EQ(ordered, kept->m_height);  // the generated outlines never cross within a row
    expectSameAnswers(plain, kept, queryPoints(7, 512 * kPixel, 512 * kPixel, 20000));
}

TEST(KeptSpans, AMapWithoutFinishedRowsIsAskedThroughStyleAt) {
    Ref<Vpolyn> plain = make<Vpolyn>(), kept = make<Vpolyn>();
    for (Vpolyn* table : {plain.get(), kept.get()}) {
        table->init(16, kRows, 64, 64);
        table->addEdge(100, 2, 100, 0, 0, true);
    }
    expectSameAnswers(plain, kept, queryPoints(3, 16 * kPixel, kRows * kPixel, 200));
}

}  // namespace
}  // namespace korvane::test
