// Outline tracing on the label grid. Each crack is directed so that the larger label lies on its left
// (fill 0), which makes the two cracks at any corner shared by two regions follow on from each other.
#include "tools/map/MapShapes.h"

#include <array>

namespace korvane::tools {

namespace {

constexpr int32_t kCorners = kFieldSize + 1;
constexpr int32_t kRelaxPasses = 2;

struct Crack {
    int32_t from, to, fill0, fill1;
    bool used = false;
};

struct Point {
    int32_t x, y;
};

class Tracer {
public:
    explicit Tracer(const std::vector<int32_t>& label) : m_label(label), m_incident(kCorners * kCorners) {
        for (int32_t j = 0; j < kFieldSize; ++j) {
            for (int32_t i = 1; i < kFieldSize; ++i)
                addCrack(at(i - 1, j), at(i, j), corner(i, j), corner(i, j + 1));
        }
        for (int32_t j = 1; j < kFieldSize; ++j) {
            for (int32_t i = 0; i < kFieldSize; ++i)
                addCrack(at(i, j), at(i, j - 1), corner(i, j), corner(i + 1, j));
        }
    }

    std::vector<ShapePath> trace() {
        std::vector<ShapePath> paths = leftBorder();
        for (size_t c = 0; c < m_cracks.size(); ++c) {
            if (!m_cracks[c].used && isJunction(m_cracks[c].from)) paths.push_back(toPath(relax(follow(c), false), false));
        }
        for (size_t c = 0; c < m_cracks.size(); ++c) {
            if (!m_cracks[c].used) paths.push_back(toPath(relax(follow(c), true), true));
        }
        return paths;
    }

private:
    int32_t at(int32_t i, int32_t j) const { return m_label[static_cast<size_t>(j) * kFieldSize + i]; }
    static int32_t corner(int32_t i, int32_t j) { return j * kCorners + i; }
    static Point twips(int32_t v) { return {(v % kCorners) * kCellTwips, (v / kCorners) * kCellTwips}; }

    // a lies on the left of the crack from p to q when it runs down or leftwards, b on the right.
    void addCrack(int32_t a, int32_t b, int32_t p, int32_t q) {
        if (a == b) return;
        const bool forward = b > a;
        Crack crack{forward ? p : q, forward ? q : p, std::max(a, b) + 1, std::min(a, b) + 1};
        m_incident[p].push_back(static_cast<int32_t>(m_cracks.size()));
        m_incident[q].push_back(static_cast<int32_t>(m_cracks.size()));
        m_cracks.push_back(crack);
    }

    bool isJunction(int32_t v) const {
        const int32_t i = v % kCorners, j = v / kCorners;
        return m_incident[v].size() != 2 || i == 0 || j == 0 || i == kFieldSize || j == kFieldSize;
    }

    // The corners of the chain starting with crack c, up to a junction or back to its start.
    std::vector<Point> follow(size_t c) {
        std::vector<Point> points{twips(m_cracks[c].from)};
        int32_t current = static_cast<int32_t>(c);
        while (true) {
            Crack& crack = m_cracks[current];
            crack.used = true;
            points.push_back(twips(crack.to));
            if (isJunction(crack.to)) break;
            const std::vector<int32_t>& around = m_incident[crack.to];
            const int32_t next = around[0] == current ? around[1] : around[0];
            if (m_cracks[next].used || m_cracks[next].from != crack.to) break;
            current = next;
        }
        m_lastFills = {m_cracks[c].fill0, m_cracks[c].fill1};
        return points;
    }

    // Rounds the staircase of cell corners with a few 1-2-1 passes; the ends of an open chain (its
    // junctions, shared with other chains) stay where they are.
    static std::vector<Point> relax(std::vector<Point> p, bool closed) {
        const size_t n = p.size() - 1;
        if (n < 2) return p;
        for (int32_t pass = 0; pass < kRelaxPasses; ++pass) {
            const std::vector<Point> q = p;
            for (size_t k = closed ? 0 : 1; k < n; ++k) {
                const Point a = q[k == 0 ? n - 1 : k - 1], b = q[k], c = q[k + 1];
                p[k] = {(a.x + 2 * b.x + c.x + 2) / 4, (a.y + 2 * b.y + c.y + 2) / 4};
            }
            if (closed) p[n] = p[0];
        }
        return p;
    }

    // Straight runs at the ends, a curve through the midpoints at every corner between them.
    ShapePath toPath(const std::vector<Point>& p, bool closed) {
        ShapePath path;
        path.fill0 = m_lastFills[0];
        path.fill1 = m_lastFills[1];
        const size_t n = p.size() - 1;
        auto mid = [&](size_t k) { return Point{(p[k].x + p[k + 1].x) / 2, (p[k].y + p[k + 1].y) / 2}; };
        Point pen = closed ? mid(n - 1) : p[0];
        path.startX = pen.x;
        path.startY = pen.y;
        if (!closed && n == 1) {
            addStraight(path, pen, p[1]);
            return path;
        }
        if (!closed) addStraight(path, pen, mid(0));
        for (size_t k = closed ? 0 : 1; k < n; ++k) {
            const Point end = mid(k);
            const Point from = pen;
            const Point control = p[k];
            if ((control.x - from.x) * (end.y - from.y) == (control.y - from.y) * (end.x - from.x)) {
                addStraight(path, pen, end);
            } else {
                path.edges.push_back({true, control.x, control.y, end.x, end.y});
                pen = end;
            }
        }
        if (!closed) addStraight(path, pen, p[n]);
        return path;
    }

    // Appends a line, lengthening the previous one when it runs on in the same direction.
    static void addStraight(ShapePath& path, Point& pen, Point end) {
        if (end.x == pen.x && end.y == pen.y) return;
        if (!path.edges.empty() && !path.edges.back().curved) {
            ShapeEdge& last = path.edges.back();
            const Point start = path.edges.size() >= 2 ? Point{path.edges[path.edges.size() - 2].x,
                                                               path.edges[path.edges.size() - 2].y}
                                                         : Point{path.startX, path.startY};
            const int64_t cross = static_cast<int64_t>(last.x - start.x) * (end.y - last.y) -
                                  static_cast<int64_t>(last.y - start.y) * (end.x - last.x);
            const int64_t dot = static_cast<int64_t>(last.x - start.x) * (end.x - last.x) +
                                static_cast<int64_t>(last.y - start.y) * (end.y - last.y);
            if (cross == 0 && dot > 0) {
                last.x = end.x;
                last.y = end.y;
                pen = end;
                return;
            }
        }
        path.edges.push_back({false, 0, 0, end.x, end.y});
        pen = end;
    }

    // The frame's left side, run by run, with the first cell's label on its right.
    std::vector<ShapePath> leftBorder() const {
        std::vector<ShapePath> paths;
        for (int32_t j = 0; j < kFieldSize;) {
            int32_t end = j + 1;
            while (end < kFieldSize && at(0, end) == at(0, j)) ++end;
            ShapePath path;
            path.startY = j * kCellTwips;
            path.fill0 = at(0, j) + 1;
            path.edges.push_back({false, 0, 0, 0, end * kCellTwips});
            paths.push_back(path);
            j = end;
        }
        return paths;
    }

    const std::vector<int32_t>& m_label;
    std::vector<std::vector<int32_t>> m_incident;
    std::vector<Crack> m_cracks;
    std::array<int32_t, 2> m_lastFills{};
};

}  // namespace

std::vector<ShapePath> traceOutlines(const std::vector<int32_t>& label) { return Tracer(label).trace(); }

}  // namespace korvane::tools
