/*
 * Checks that random draws can be replayed and stay within their bounds. The generator tests each
 * use their own seeded generators, while the Random tests share one static state and so begin with
 * InitState to be independent of what ran before. Fixed seeds make the statistical checks give the
 * same result on each run.
 */
#include "platform/core/Random.h"

#include <climits>
#include <set>

#include <gtest/gtest.h>

#include "platform/core/RandomGenerator.h"

namespace Toffola::Platform {
namespace {

// The sequence is part of the game's reproducibility: a recorded seed must replay the same run on
// any machine, so these numbers may never change.
TEST(RandomGeneratorTest, SequenceIsFixedForASeed) {
    RandomGenerator g(42);
    EXPECT_EQ(g.NextUInt(), 2837322924u);
    EXPECT_EQ(g.NextUInt(), 544945897u);
    EXPECT_EQ(g.NextUInt(), 479756282u);
    EXPECT_EQ(g.NextUInt(), 3500138142u);

    RandomGenerator dice(42);
    std::vector<int> rolls;
    for (int i = 0; i < 6; ++i)
        rolls.push_back(dice.Range(0, 6));
    EXPECT_EQ(rolls, (std::vector<int>{3, 0, 0, 4, 0, 0}));

    RandomGenerator f(7);
    EXPECT_FLOAT_EQ(f.value(), 0.233827725f);
    EXPECT_FLOAT_EQ(f.value(), 0.512232423f);
}

TEST(RandomGeneratorTest, IntRangeExcludesTheUpperBoundAndReachesEveryValue) {
    RandomGenerator g(1);
    std::set<int> seen;
    // With five possible values, 2000 draws leave practically no room for one to be missed by
    // chance.
    for (int i = 0; i < 2000; ++i) {
        int v = g.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(RandomGeneratorTest, IntRangeEdgeCases) {
    struct Case {
        int min, max;
    };
    // When the upper bound isn't above the lower one, the result is the lower bound.
    for (Case c : {Case{5, 5}, Case{5, 4}, Case{0, 0}, Case{INT_MAX, INT_MIN}}) {
        RandomGenerator g(3);
        EXPECT_EQ(g.Range(c.min, c.max), c.min) << c.min << ".." << c.max;
    }
    RandomGenerator g(3);
    EXPECT_EQ(g.Range(7, 8), 7);
    // The whole int range: the span does not overflow.
    bool negative = false, positive = false;
    for (int i = 0; i < 64; ++i) {
        // The span here is 2^32 - 1, too large for an int, so a signed subtraction would overflow.
        // Seeing both signs shows that the draws aren't stuck in one half.
        int v = g.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomGeneratorTest, FloatRangeIncludesBothBoundsInEitherOrder) {
    RandomGenerator g(9);
    for (int i = 0; i < 5000; ++i) {
        float a = g.Range(0.1f, 0.7f);
        ASSERT_GE(a, 0.1f);
        ASSERT_LE(a, 0.7f);
        // The bounds are given the wrong way round on purpose; the result must still lie between
        // them.
        float b = g.Range(2.0f, -2.0f);
        ASSERT_GE(b, -2.0f);
        ASSERT_LE(b, 2.0f);
        float v = g.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_EQ(g.Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomTest, SharedGeneratorReplaysAfterReseedAndRestoredState) {
    Random::InitState(1234);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i)
        first.push_back(Random::Range(0, 100));

    Random::InitState(1234);
    std::vector<int> again;
    for (int i = 0; i < 10; ++i)
        again.push_back(Random::Range(0, 100));
    EXPECT_EQ(first, again);

    auto saved = Random::state();
    float next = Random::value();
    // An extra draw moves the state further on, so restoring it has to undo two draws and not just
    // one.
    Random::Range(0, 10);
    Random::setState(saved);
    EXPECT_EQ(Random::value(), next);

    // Even a neighbouring seed has to give a different run of numbers.
    Random::InitState(1235);
    std::vector<int> other;
    for (int i = 0; i < 10; ++i)
        other.push_back(Random::Range(0, 100));
    EXPECT_NE(first, other);
}

TEST(RandomTest, InsideUnitCircleStaysInsideAndCoversAllQuadrants) {
    Random::InitState(5);
    int quadrants[4] = {};
    for (int i = 0; i < 1000; ++i) {
        Vector2 p = Random::insideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
        // A negative x adds 1 and a negative y adds 2, so (-0.5, -0.5) counts in slot 3.
        ++quadrants[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)];
    }
    // An even spread would put about 250 of the 1000 points in each quadrant; 150 leaves room for
    // chance but catches a lopsided one.
    for (int q : quadrants)
        EXPECT_GT(q, 150);
}

}  // namespace
}  // namespace Toffola::Platform
