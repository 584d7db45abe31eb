// Counted references and arrays: counts, release order, zero fill and the low-memory retry.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Array.h"
#include "runtime/Object.h"

namespace korvane {
namespace {

// Ids of destroyed Tracked objects in destruction order. SetUp clears it, so each test sees only
// its own.
std::vector<int> g_destroyed;

class Tracked : public Object {
public:
    explicit Tracked(int id) : m_id(id) {}
    ~Tracked() override { g_destroyed.push_back(m_id); }
    int m_id;
    Ref<Tracked> m_inner;
    int32_t m_untouched;  // left to the zero-filled block on purpose
};

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override { g_destroyed.clear(); }
};

TEST_F(ObjectTest, CountsFollowCopiesAssignmentsAndReleases) {
    Ref<Tracked> a = make<Tracked>(1);
    // make hands back the only reference, so the count starts at 1. m_untouched, never set by the
    // constructor, reads 0.
    EXPECT_EQ(a->m_refCount, 1);
    EXPECT_EQ(a->m_untouched, 0);
    {
        Ref<Tracked> b = a;
        EXPECT_EQ(a->m_refCount, 2);
        b = a;  // the same target: unchanged
        EXPECT_EQ(a->m_refCount, 2);
        const Ref<Tracked>& self = b;  // self-assignment, through a name the compiler does not flag
        b = self;
        EXPECT_EQ(a->m_refCount, 2);
    }
    EXPECT_EQ(a->m_refCount, 1);
    // Dropping the last reference destroys the object at once.
    a = nullptr;
    EXPECT_EQ(g_destroyed, std::vector<int>{1});
}

TEST_F(ObjectTest, ReleasingOuterDestroysInnerDuringOuterDestructor) {
    Ref<Tracked> outer = make<Tracked>(1);
    outer->m_inner = make<Tracked>(2);
    // The outer destructor body records 1 before its members, m_inner among them, are destroyed.
    // The inner object's release therefore records 2 after it.
    outer = nullptr;
    EXPECT_EQ(g_destroyed, (std::vector<int>{1, 2}));
}

TEST_F(ObjectTest, NewArraysAreZeroAndZeroLengthIsEmpty) {
    IntArray ints = allocInt(5);
    ASSERT_EQ(ints.length(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ints[i], 0);
    RefArray<Tracked> refs = allocRefs<Tracked>(3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(refs[i], nullptr);
    // A zero-length array has no storage: no data pointer and no share count.
    ByteArray none = allocByte(0);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.data(), nullptr);
    EXPECT_EQ(none.shareCount(), 0);
}

TEST_F(ObjectTest, CopiedHandleKeepsElementsAfterFirstIsReleased) {
    IntArray first = allocInt(4);
    first[2] = 77;
    IntArray copy = first;
    EXPECT_EQ(copy.shareCount(), 2);
    // deleteInt empties only the handle it is given. The copy keeps the elements, and the share
    // count drops from 2 to 1.
    deleteInt(first);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(copy[2], 77);
    EXPECT_EQ(copy.shareCount(), 1);
}

TEST_F(ObjectTest, ReferenceArrayReleasesElementsLastToFirst) {
    {
        RefArray<Tracked> refs = allocRefs<Tracked>(3);
        for (int i = 0; i < 3; ++i) refs[i] = make<Tracked>(i);
        RefArray<Tracked> shared = refs;
        // shared still holds the elements, so nothing is destroyed until it leaves the scope. Then
        // index 2 goes first and index 0 last.
        refs.reset();
        EXPECT_TRUE(g_destroyed.empty());
    }
    EXPECT_EQ(g_destroyed, (std::vector<int>{2, 1, 0}));
}

class GiveBack : public LowMemoryHandler {
public:
    // Counts each call and returns m_result, 0 here, which allocate takes as nothing freed.
    int32_t freeMemory(int32_t) override { return ++m_calls, m_result; }
    int32_t m_result = 0;
    int m_calls = 0;
};

TEST_F(ObjectTest, AllocateAsksTheLowMemoryHandlerAndFailsWhenItGivesUp) {
    GiveBack handler;
    setLowMemoryHandler(&handler);
    // More than any machine can give: the handler is asked once and gives up.
    EXPECT_EQ(allocate(static_cast<size_t>(1) << 62), nullptr);
    EXPECT_EQ(handler.m_calls, 1);
    // With no handler the oversized request still fails, and a small block comes back zero-filled.
    setLowMemoryHandler(nullptr);
    EXPECT_EQ(allocate(static_cast<size_t>(1) << 62), nullptr);
    auto* block = static_cast<uint8_t*>(allocate(64));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], 0);
    release(block);
}

#ifdef KORVANE_CHECKED_ARRAYS
TEST(ObjectDeathTest, CheckedBuildsStopOnAnIndexOutOfRange) {
    IntArray ints = allocInt(3);
    EXPECT_DEATH(ints[3] = 1, "array index 3 outside 0..2");
}
#endif

}  // namespace
}  // namespace korvane
