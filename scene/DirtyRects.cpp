// Merging of dirty rectangles so that no pixel is redrawn twice in one frame.
#include "scene/DirtyRects.h"

#include <algorithm>

namespace korvane {

namespace {

// Edges as the list stores them: l and t inclusive, r and b exclusive.
struct Rect {
    int32_t l, t, r, b;
};

Rect stored(const IntArray& list, int32_t at) { return {list[at], list[at + 1], list[at + 2], list[at + 3]}; }

// Rectangles count as touching when they overlap or share an edge. With exclusive right edges,
// {0,0,10,10} and {10,0,20,10} give max l 10 <= min r 10, so rectangles lying side by side are
// merged too.
bool touches(const Rect& a, const Rect& b) {
    return std::max(a.l, b.l) <= std::min(a.r, b.r) && std::max(a.t, b.t) <= std::min(a.b, b.b);
}

bool covers(const Rect& outer, const Rect& inner) {
    return outer.l <= inner.l && outer.t <= inner.t && outer.r >= inner.r && outer.b >= inner.b;
}

Rect unite(const Rect& a, const Rect& b) {
    return {std::min(a.l, b.l), std::min(a.t, b.t), std::max(a.r, b.r), std::max(a.b, b.b)};
}

// The product is widened to 64 bits so that a buffer-sized rectangle cannot overflow it.
int64_t area(const Rect& a) { return static_cast<int64_t>(a.r - a.l) * (a.b - a.t); }

// Takes rectangle `at` out; the rest of the list moves down.
void removeAt(IntArray& list, int32_t& count, int32_t at) {
    for (int32_t i = at; i + 4 < count; ++i) list[i] = list[i + 4];
    count -= 4;
}

// Index of the stored rectangle whose union with `added` adds the least area.
int32_t cheapestMerge(const IntArray& list, int32_t count, const Rect& added) {
    // This is only called with the list full, so count is at least 4 and best always names a
    // stored rectangle.
    int32_t best = 0;
    int64_t bestGrowth = INT64_MAX;
    for (int32_t at = 0; at < count; at += 4) {
        const Rect old = stored(list, at);
        const int64_t growth = area(unite(old, added)) - area(old);
        if (growth < bestGrowth) {
            bestGrowth = growth;
            best = at;
        }
    }
    return best;
}

}  // namespace

void addDirtyRect(IntArray& list, int32_t& count, int32_t l, int32_t t, int32_t r, int32_t b) {
    Rect added{l, t, r, b};
    // Only whole rectangles count, and at most 32 of them: a list of 130 ints gives a capacity of
    // 128.
    const int32_t capacity = std::min(list.length() / 4, kMaxDirtyRects) * 4;
    if (capacity == 0) return;
    // A merge can grow the rectangle into others, so the search restarts after each merge. It
    // stops when nothing touches and the list has room.
    for (;;) {
        int32_t at = 0;
        while (at < count && !touches(stored(list, at), added)) at += 4;
        if (at == count && count == capacity) at = cheapestMerge(list, count, added);
        if (at == count) break;
        const Rect old = stored(list, at);
        // A stored rectangle that holds the whole union already leaves the list as it is.
        if (covers(old, added)) return;
        added = unite(old, added);
        removeAt(list, count, at);
    }
    list[count] = added.l;
    list[count + 1] = added.t;
    list[count + 2] = added.r;
    list[count + 3] = added.b;
    count += 4;
}

}  // namespace korvane
