/*
 * Pins down the numeric conventions of the math helpers with fixed inputs: rounding, clamping,
 * angle wrapping, tolerant equality and rectangle edges. Most cases sit where a plausible other
 * formula would give a different answer.
 */
#include <gtest/gtest.h>

#include "platform/core/Color.h"
#include "platform/core/Mathf.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace Toffola::Platform {
namespace {

TEST(MathfTest, RoundingAndSignFollowTheEngine) {
    struct Case {
        float v;
        int round;
    };
    // Halves round to the even neighbour, so 2.5 gives 2 but 3.5 gives 4.
    for (Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{-2.5f, -2}, Case{1.4f, 1}, Case{-1.6f, -2}})
        EXPECT_EQ(Mathf::RoundToInt(c.v), c.round) << c.v;
    // Zero counts as positive, so the sign is never 0 here.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
}

TEST(MathfTest, ClampLerpAndAngles) {
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp01(-1.0f), 0.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);  // t clamped
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
    // An empty range gives 0 instead of dividing by zero.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    // A step of 3 would overshoot to 12, so the move stops at the target.
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    // The shorter way round is taken: 10 - 350 = -340, and adding 360 gives 20.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2.0f);
    // The value turns back at 3, so 4 comes out as 2.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2.0f);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(VectorTest, ArithmeticAndApproximateEquality) {
    Vector3 a{1, 2, 3};
    EXPECT_EQ(a + Vector3(1, 1, 1), Vector3(2, 3, 4));
    EXPECT_EQ(a * 2, Vector3(2, 4, 6));
    EXPECT_EQ(a / 2, Vector3(0.5f, 1, 1.5f));
    // Equality tolerates a difference of 1e-7, but not the 0.001 on the next line.
    EXPECT_EQ(Vector3(1, 0, 0), Vector3(1 + 1e-7f, 0, 0));
    EXPECT_NE(Vector3(1, 0, 0), Vector3(1.001f, 0, 0));
    EXPECT_FLOAT_EQ(Vector3::Distance({0, 0, 0}, {3, 4, 0}), 5.0f);
    EXPECT_EQ(Vector3(0, 5, 0).normalized(), Vector3::up());
    // A zero vector has no direction and stays zero.
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 4), Vector3(4, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 4), Vector3(1, 0, 0));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 2, 0}, 0.5f), Vector3(1, 1, 0));
    Vector2 flat = Vector3(1, 2, 3);
    EXPECT_EQ(flat, Vector2(1, 2));
    EXPECT_FLOAT_EQ(Vector2::Angle({1, 0}, {0, 1}), 90.0f);
}

TEST(RectColorTest, ContainsUsesHalfOpenEdgesAndColorsLerp) {
    Rect r{0, 0, 2, 1};
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_FALSE(r.Contains({2, 0.5f}));
    EXPECT_TRUE(r.Overlaps({1, 0.5f, 5, 5}));
    // The rectangles only touch at x = 2, which doesn't count as overlapping.
    EXPECT_FALSE(r.Overlaps({2, 0, 1, 1}));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::FromBytes(255, 0, 0), Color::red());
}

}  // namespace
}  // namespace Toffola::Platform
