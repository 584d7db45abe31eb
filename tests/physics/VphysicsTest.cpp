// The physics world's contract: frame and sub-step lengths, the update pass, pair selection and retries.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "physics/Vphysics.h"

namespace korvane {
namespace {

// Records what the world asks of it; collide answers with a chosen time.
class Probe : public Vphob {
public:
    // Probes start with gravity off, which keeps them out of pair tests unless solid turns it back
    // on.
    explicit Probe(std::vector<std::string>* log = nullptr, const char* name = "") : m_log(log), m_name(name) {
        m_gravity = 0;
    }

    bool tick(int32_t dt) override {
        note("tick");
        // The hook runs inside tick, so it can change the world in the middle of the update pass.
        // The returned m_alive decides whether the world keeps the object.
        if (m_onTick) m_onTick();
        return m_alive;
    }
    void integrate(int32_t dt) override {
        m_integrated.push_back(dt);
        // The dt and the x position at the start are recorded before delegating, so tests can see
        // each sub-step and where each retry began.
        m_startX.push_back(m_pos->m_x);
        Vphob::integrate(dt);
    }
    void restore() override {
        ++m_restores;
        Vphob::restore();
    }
    int32_t collide(Vphob* other, int32_t dt) override {
        m_partners.push_back(other);
        // With nothing queued the full dt is accepted. Otherwise the queued times are handed out
        // front first, one per call.
        if (m_shorten.empty()) return dt;
        const int32_t t = m_shorten.front();
        m_shorten.erase(m_shorten.begin());
        return t;
    }
    void afterStep() override { note("after"); }

    void note(const char* what) {
        if (m_log != nullptr) m_log->push_back(std::string(what) + " " + m_name);
    }

    std::vector<std::string>* m_log;
    std::string m_name;
    bool m_alive = true;
    std::function<void()> m_onTick;
    std::vector<int32_t> m_integrated;
    std::vector<int32_t> m_startX;
    std::vector<Vphob*> m_partners;
    std::vector<int32_t> m_shorten;
    int32_t m_restores = 0;
};

// A probe that takes part in pair tests: gravity on, a box of the given radius around (x, 0, z).
Ref<Probe> solid(int32_t x, int32_t z, int32_t radius, int32_t vx = 0) {
    // Gravity is turned back on because pairs with zero gravity are never tested.
    Ref<Probe> probe = make<Probe>();
    probe->m_gravity = kGravity;
    probe->m_radius = radius;
    probe->setPosition3(x, 0, z);
    probe->setVel(vx, 0, 0);
    return probe;
}

struct FrameCase {
    // The frame length in ms, then the dt values that integrate is expected to receive, in order.
    int32_t ms;
    std::vector<int32_t> subSteps;
};

std::vector<int32_t> repeated(int32_t value, int32_t count, int32_t last) {
    // This gives count copies of value plus a final partial step when last is non-zero. For
    // example, repeated(512, 12, 256) sums to 6400, which is 200 ms at 32 per ms.
    std::vector<int32_t> steps(count, value);
    if (last != 0) steps.push_back(last);
    return steps;
}

// A millisecond is 32 dt units and a sub-step is at most 512. For example, 40 ms is 1280 units,
// which gives 512, 512, 256. Frames of 0 ms, of negative length and over 200 ms all run as 200 ms.
TEST(VphysicsTest, FrameIsSplitIntoSubStepsOfAtMost16Ms) {
    const FrameCase cases[] = {
        {40, {512, 512, 256}},
        {16, {512}},
        {1, {32}},
        {200, repeated(512, 12, 256)},
        {0, repeated(512, 12, 256)},
        {500, repeated(512, 12, 256)},
        {-5, repeated(512, 12, 256)},
    };
    for (const FrameCase& c : cases) {
        Vphysics world;
        Ref<Probe> probe = make<Probe>();
        world.add(probe);
        world.step(c.ms);
        EXPECT_EQ(probe->m_integrated, c.subSteps) << c.ms << " ms";
        // Each case empties its world before the next one builds a new world.
        world.clearExcept(nullptr);
    }
}

TEST(VphysicsTest, ObjectWhoseTickFailsLeavesBeforeIntegrationAndOthersAreStillUpdated) {
    std::vector<std::string> log;
    Vphysics world;
    Ref<Probe> oldest = make<Probe>(&log, "oldest");
    Ref<Probe> middle = make<Probe>(&log, "middle");
    Ref<Probe> newest = make<Probe>(&log, "newest");
    world.add(oldest);
    world.add(middle);
    world.add(newest);
    middle->m_alive = false;
    world.step(16);
    // Ticks run from the newest object, which is at the head, to the oldest. The dropped object
    // gets no afterStep call.
    EXPECT_EQ(log, (std::vector<std::string>{"tick newest", "tick middle", "tick oldest", "after newest",
                                             "after oldest"}));
    EXPECT_TRUE(middle->m_integrated.empty());
    EXPECT_EQ(oldest->m_integrated.size(), 1u);
    EXPECT_FALSE(world.find(middle));
    // The removed object is fully unlinked: its next pointer is cleared, not just skipped.
    EXPECT_EQ(middle->m_nextInWorld, nullptr);
    EXPECT_EQ(world.count(), 2);
    world.clearExcept(nullptr);
}

// The firing object is the head, and it is removed in the same tick in which it adds a new head.
// The spawned object must stay linked and still be integrated in this frame.
TEST(VphysicsTest, ObjectAddedDuringTheUpdatePassSurvivesTheRemovalOfTheHead) {
    Vphysics world;
    Ref<Probe> firing = make<Probe>();
    Ref<Probe> spawned = make<Probe>();
    world.add(firing);
    firing->m_alive = false;
    firing->m_onTick = [&] { world.add(spawned); };
    world.step(16);
    EXPECT_TRUE(world.find(spawned));
    EXPECT_FALSE(world.find(firing));
    EXPECT_EQ(world.count(), 1);
    EXPECT_EQ(spawned->m_integrated.size(), 1u);
    world.clearExcept(nullptr);
}

TEST(VphysicsTest, OnlyTheNewerObjectOfAPairIsAskedWithTheOlderOne) {
    Vphysics world;
    Ref<Probe> older = solid(0, 0, 65536, 65536);
    Ref<Probe> newer = solid(10000, 0, 65536);
    world.add(older);
    world.add(newer);
    world.step(16);
    // Each pair is asked once: the newer object's collide receives the older one, and the older
    // object is never called.
    EXPECT_TRUE(older->m_partners.empty());
    ASSERT_EQ(newer->m_partners.size(), 1u);
    EXPECT_EQ(newer->m_partners[0], older.get());
    world.clearExcept(nullptr);
}

struct PairCase {
    const char* what;
    // The older object sits at 0. The newer object sits at start and moves on x at velocity.
    int32_t start;     // x of the newer object; the older one sits at 0
    int32_t velocity;  // of the newer object on x, away from the older one
    bool gravityOff;
    bool tested;
};

TEST(VphysicsTest, PairsAreFilteredByGravityMotionAndStrictBoxOverlap) {
    const int32_t r = 65536;
    // A box moving away from the other starts at its old position: touching means start - r == r.
    const PairCase cases[] = {
        {"overlapping, one moving", r, 65536, false, true},
        {"overlapping, both at rest", r, 0, false, false},
        {"boxes touching", 2 * r, 65536, false, false},
        {"boxes overlapping by one", 2 * r - 1, 65536, false, true},
        {"gravity zero", r, 65536, true, false},
    };
    for (const PairCase& c : cases) {
        Vphysics world;
        Ref<Probe> older = solid(0, 0, r);
        Ref<Probe> newer = solid(c.start, 0, r, c.velocity);
        newer->m_gravity = c.gravityOff ? 0 : kGravity;
        world.add(older);
        world.add(newer);
        // One ms is a single 32-unit sub-step, so the boxes barely grow past their starting
        // extent.
        world.step(1);
        // Only the first case and the overlap by one are tested. Touching boxes, two objects at
        // rest, and zero gravity are all skipped.
        EXPECT_EQ(!newer->m_partners.empty(), c.tested) << c.what;
        world.clearExcept(nullptr);
    }
}

TEST(VphysicsTest, ShorterTimeRepeatsTheSubStepFromTheSavedState) {
    Vphysics world;
    Ref<Probe> older = solid(0, 0, 65536);
    Ref<Probe> newer = solid(1000, 0, 65536, 65536);
    // Only the first collide call shortens. Later calls find the queue empty and accept their full
    // dt.
    newer->m_shorten = {200};
    world.add(older);
    world.add(newer);
    world.step(16);
    // 512 is tried, undone, then 200 stands and the remaining 312 follow.
    EXPECT_EQ(newer->m_integrated, (std::vector<int32_t>{512, 200, 312}));
    EXPECT_EQ(newer->m_restores, 1);
    ASSERT_EQ(newer->m_startX.size(), 3u);
    EXPECT_EQ(newer->m_startX[0], 1000);
    EXPECT_EQ(newer->m_startX[1], 1000);
    // The 312 continues from where the 200 ended, not from the saved start.
    EXPECT_GT(newer->m_startX[2], 1000);
    world.clearExcept(nullptr);
}

TEST(VphysicsTest, EndlessRetriesDropTheRestOfTheFrame) {
    Vphysics world;
    Ref<Probe> older = solid(0, 0, 65536);
    Ref<Probe> newer = solid(1000, 0, 65536, 65536);
    // Each collide answers 0, so every try is cut back to the minimum step.
    newer->m_shorten = std::vector<int32_t>(100000, 0);
    world.add(older);
    world.add(newer);
    world.step(200);
    // Each retry lets one tick stand (0 counts as 1); the 1001st retry ends the frame.
    EXPECT_EQ(newer->m_restores, kMaxRetries + 1);
    int32_t stood = 0;
    // Odd entries are the steps that stood after a restore. Even entries are the tries that were
    // undone.
    for (size_t i = 1; i < newer->m_integrated.size(); i += 2) stood += newer->m_integrated[i];
    EXPECT_EQ(stood, kMaxRetries);
    world.clearExcept(nullptr);
}

TEST(VphysicsTest, ClearingReleasesChildrenOfAllButTheKeptObject) {
    Vphysics world;
    Ref<Probe> kept = make<Probe>();
    Ref<Probe> other = make<Probe>();
    kept->add(make<Vsprite>());
    other->add(make<Vsprite>());
    world.add(kept);
    world.add(other);
    // clearExcept empties the list but releases children only of objects other than kept.
    world.clearExcept(kept);
    EXPECT_EQ(world.m_head, nullptr);
    EXPECT_NE(kept->getFirstChild(), nullptr);
    EXPECT_EQ(other->getFirstChild(), nullptr);
    world.add(kept);
    // clear, unlike clearExcept, releases the kept object's children too.
    world.clear();
    EXPECT_EQ(kept->getFirstChild(), nullptr);
    EXPECT_EQ(world.count(), 0);
}

}  // namespace
}  // namespace korvane
