/*
 * Tests ray, point, circle and line queries over 2D colliders, and the stepping of bodies with the
 * contact events that follow. Queries answer at once from the current scene, so those tests place
 * shapes, change them and ask again without running a frame; the body and contact tests advance
 * the engine, where one frame is one step. Expected values come from plain geometry or, in the
 * large grid test, from a full scan over a mirrored list of circles. Much of the weight lies on
 * changes made between queries, since placements are kept from one to the next.
 */
#include "platform/physics/Physics2D.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/core/VirtualClock.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2DContactListener.h"
#include "platform/physics/Rigidbody2D.h"

namespace Toffola::Platform {
namespace {

// One physics step (0.02 s) per frame.
class Physics2DTest : public ::testing::Test {
  protected:
    Engine engine{std::make_unique<VirtualClock>(0.02)};
    const int itemMask = LayerMask::GetMask({"Item"});

    // The position is local: under a parent it is turned, scaled and shifted along with that
    // parent, and the radius is scaled too.
    static CircleCollider2D* Circle(const std::string& name, Vector2 at, float radius,
                                    const std::string& layer = "Item",
                                    GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->layer = LayerMask::NameToLayer(layer);
        go->transform()->SetLocalPosition(at);
        auto* c = go->AddComponent<CircleCollider2D>();
        c->radius = radius;
        return c;
    }
    static std::string NameOf(const RaycastHit2D& hit) { return hit.collider->gameObject()->name; }
};

TEST_F(Physics2DTest, RaycastReturnsTheNearestHitsFirstUpToTheBufferSize) {
    // Made out of order, so the registry order is not the distance order.
    for (int x : {4, 2, 5, 1, 3})
        Circle("c" + std::to_string(x), {float(x), 0.0f}, 0.25f);
    Circle("off the ray", {2.0f, 1.0f}, 0.25f);

    std::array<RaycastHit2D, 2> two;
    // The direction has length 2, yet distances are in world units: c1 is entered at 1 - 0.25 =
    // 0.75. With five circles on the ray and room for two, the nearest two are kept.
    ASSERT_EQ(Physics2D::RaycastNonAlloc({0.0f, 0.0f}, {2.0f, 0.0f}, two, 100.0f, itemMask), 2);
    EXPECT_EQ(NameOf(two[0]), "c1");
    EXPECT_EQ(NameOf(two[1]), "c2");
    EXPECT_FLOAT_EQ(two[0].distance, 0.75f);
    EXPECT_EQ(two[0].point, (Vector2{0.75f, 0.0f}));
    EXPECT_EQ(two[0].normal, (Vector2{-1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(two[1].distance, 1.75f);

    std::array<RaycastHit2D, 8> all;
    ASSERT_EQ(Physics2D::RaycastNonAlloc({0.0f, 0.0f}, {1.0f, 0.0f}, all, 100.0f, itemMask), 5);
    std::vector<RaycastHit2D> everything = Physics2D::RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f});
    ASSERT_EQ(everything.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(NameOf(all[i]), "c" + std::to_string(i + 1));
        EXPECT_EQ(NameOf(everything[i]), "c" + std::to_string(i + 1));
    }

    // The length bounds the ray; a ray that starts inside a collider meets it at distance 0.
    EXPECT_EQ(Physics2D::RaycastNonAlloc({0.0f, 0.0f}, {1.0f, 0.0f}, all, 1.75f, itemMask), 2);
    // 3.1 lies within c3, which spans 2.75 to 3.25. The ray ends at 3.9 and also reaches c4 at
    // 3.75, but the hit at distance 0 comes first.
    RaycastHit2D inside = Physics2D::Raycast({3.1f, 0.0f}, {1.0f, 0.0f}, 0.8f, itemMask);
    ASSERT_TRUE(inside);
    EXPECT_EQ(NameOf(inside), "c3");
    EXPECT_EQ(inside.distance, 0.0f);
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {-1.0f, 0.0f}, 10.0f, itemMask));
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, Vector2::zero(), 10.0f, itemMask));
}

TEST_F(Physics2DTest, LayerMaskEnabledAndActiveStateFilterQueries) {
    CircleCollider2D* item = Circle("item", {0.0f, 0.0f}, 0.5f);
    CircleCollider2D* ui = Circle("ui", {0.0f, 0.0f}, 0.5f, "UI");
    ui->transform()->SetLocalPosition({0.0f, 0.0f, -1.0f});  // nearer the viewer

    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}, itemMask), item);
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}), ui);  // lowest depth first
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}, LayerMask::GetMask({"Wheel"})), nullptr);
    std::array<Collider2D*, 4> found{};
    EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0.1f, 0.1f}, found, Physics2D::AllLayers), 2);
    // Centres 0.9 apart against radii summing to 1.0 overlap; 1.1 apart do not.
    EXPECT_EQ(Physics2D::OverlapCircle({0.9f, 0.0f}, 0.5f, itemMask), item);
    EXPECT_EQ(Physics2D::OverlapCircle({1.1f, 0.0f}, 0.5f, itemMask), nullptr);

    // Disabling the collider and deactivating its object are separate ways out of the queries, and
    // each is undone by its own switch.
    item->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}, itemMask), nullptr);
    item->SetEnabled(true);
    item->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics2D::Linecast({-2.0f, 0.0f}, {2.0f, 0.0f}, itemMask));
    item->gameObject()->SetActive(true);
    EXPECT_EQ(Physics2D::Linecast({-2.0f, 0.0f}, {2.0f, 0.0f}, itemMask).collider, item);
}

TEST_F(Physics2DTest, QueriesStayRightWhileCollidersComeAndGo) {
    std::vector<CircleCollider2D*> cs;
    for (int i = 0; i < 5; ++i)
        cs.push_back(Circle("c" + std::to_string(i), {i * 2.0f, 0.0f}, 0.5f));
    // The circles stand 2 apart with radius 0.5, so a point at one centre tests that circle alone.
    auto expectLive = [&](std::vector<bool> live) {
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Physics2D::OverlapPoint({i * 2.0f, 0.0f}, itemMask),
                      live[i] ? cs[i] : nullptr);
        }
    };
    // First, last and middle entries leave, then come back in another order.
    cs[0]->SetEnabled(false);
    cs[4]->gameObject()->SetActive(false);
    cs[2]->SetEnabled(false);
    expectLive({false, true, false, true, false});
    cs[4]->gameObject()->SetActive(true);
    cs[0]->SetEnabled(true);
    expectLive({true, true, false, true, true});
    cs[2]->SetEnabled(true);
    // Destroyed for good, unlike the others; the pointer is cleared since it no longer refers to a
    // live object.
    Object::DestroyImmediate(cs[1]->gameObject());
    cs[1] = nullptr;
    expectLive({true, false, true, true, true});
    // The ray runs from -1 to 19, past the last centre at 8. It counts the survivors, so a stale
    // or doubled entry would show.
    EXPECT_EQ(Physics2D::RaycastAll({-1.0f, 0.0f}, {1.0f, 0.0f}, 20.0f, itemMask).size(), 4u);
}

TEST_F(Physics2DTest, ShapesFollowTheirTransforms) {
    GameObject* board = GameObject::Create("board");
    board->transform()->SetLocalScale({3.0f, 3.0f, 1.0f});
    board->transform()->SetLocalPosition({10.0f, 0.0f, 0.0f});
    CircleCollider2D* circle = Circle("circle", {0.0f, 0.0f}, 0.5f, "Item", board);
    circle->offset = {1.0f, 0.0f};  // world centre (13, 0), radius 1.5

    GameObject* boxObject = GameObject::Create("box");
    boxObject->layer = LayerMask::NameToLayer("Item");
    boxObject->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
    boxObject->transform()->SetLocalRotation(45.0f);  // a diamond reaching 1.414 along the axes
    auto* box = boxObject->AddComponent<BoxCollider2D>();

    GameObject* arm = GameObject::Create("arm");
    arm->transform()->SetLocalPosition({0.0f, 5.0f, 0.0f});
    arm->transform()->SetLocalRotation(90.0f);
    CircleCollider2D* hand = Circle("hand", {2.0f, 0.0f}, 0.3f, "Item", arm);  // world (0, 7)

    struct Case {
        Vector2 point;
        Collider2D* expected;
    };
    // The circle ends at 13 + 1.5 = 14.5, between 14.4 and 14.6. The diamond holds (1.3, 0) but
    // not (0.9, 0.9), which an unturned box would hold. (2, 5) is where the hand would be if the
    // arm's turn were ignored.
    const Case cases[] = {
        {{14.4f, 0.0f}, circle}, {{13.0f, 1.4f}, circle}, {{14.6f, 0.0f}, nullptr},
        {{1.3f, 0.0f}, box},     {{0.0f, -1.3f}, box},    {{0.9f, 0.9f}, nullptr},
        {{0.0f, 7.2f}, hand},    {{2.0f, 5.0f}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(Physics2D::OverlapPoint(c.point, itemMask), c.expected);
    }
    // A ray along the diagonal enters the diamond's face at distance 1 from its centre.
    RaycastHit2D hit = Physics2D::Raycast({-3.0f, -3.0f}, {1.0f, 1.0f}, 10.0f, itemMask);
    ASSERT_EQ(hit.collider, box);
    // The start is sqrt(18) = 4.243 from the centre and the face is half a side, 1, in front of
    // it, which leaves 3.243.
    EXPECT_NEAR(hit.distance, std::sqrt(18.0f) - 1.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-4f);
}

// Queries keep each collider's world placement between them: every later change of the object,
// an ancestor, the parent link or the collider's own fields must still move what they find.
TEST_F(Physics2DTest, ShapesKeptBetweenQueriesFollowEveryLaterChange) {
    GameObject* field = GameObject::Create("field");
    GameObject* other = GameObject::Create("other");
    other->transform()->SetLocalPosition({0.0f, -10.0f, 0.0f});
    CircleCollider2D* item = Circle("item", {1.0f, 0.0f}, 0.25f, "Item", field);
    // Cases build on one another, so their order matters; a point is worked out from the changes
    // so far. For offset: local (2, 0) + (0, -1) = (2, -1), doubled to (4, -2), turned a quarter
    // to (2, 4), then raised by 3 to (2, 7).
    struct Case {
        const char* change;
        std::function<void()> apply;
        Vector2 nowAt;  // a point inside the item after the change, outside it before
    };
    // In the radius case the world radius grows from 0.5 to 2 around (2, 7), which takes in (3.5,
    // 7). The last case drops the field's scale and turn: local (2, -1) under other gives centre
    // (2, -11) with radius 1.
    const Case cases[] = {
        {"own position",
         [&] {
             item->transform()->SetLocalPosition({2.0f, 0.0f, 0.0f});
         },
         {2.0f, 0.0f}},
        {"ancestor position",
         [&] {
             field->transform()->SetLocalPosition({0.0f, 3.0f, 0.0f});
         },
         {2.0f, 3.0f}},
        {"ancestor rotation", [&] { field->transform()->SetLocalRotation(90.0f); }, {0.0f, 5.0f}},
        {"ancestor scale",
         [&] {
             field->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
         },
         {0.0f, 7.0f}},
        {"offset",
         [&] {
             item->offset = {0.0f, -1.0f};
         },
         {2.0f, 7.0f}},
        {"radius", [&] { item->radius = 1.0f; }, {3.5f, 7.0f}},
        {"parent", [&] { item->gameObject()->SetParent(other, false); }, {2.0f, -10.5f}},
    };
    Vector2 before{1.0f, 0.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Besides checking the start, these two queries make sure the collider has been placed, so
        // that apply works against a placement already kept.
        ASSERT_EQ(Physics2D::OverlapPoint(before, itemMask), item);  // placement kept
        ASSERT_EQ(Physics2D::OverlapPoint(c.nowAt, itemMask), nullptr);
        c.apply();
        EXPECT_EQ(Physics2D::OverlapPoint(c.nowAt, itemMask), item);
        // A short ray ending just short of the moved shape still finds it at its edge.
        RaycastHit2D hit =
            Physics2D::Raycast(c.nowAt + Vector2{0.0f, 5.0f}, {0.0f, -1.0f}, 5.0f, itemMask);
        EXPECT_EQ(hit.collider, item);
        before = c.nowAt;
    }
}

// Queries look only near their point or ray: whatever moved, grew, left or came in since the
// last query, each answer matches a check of every circle.
TEST_F(Physics2DTest, NearbyQueriesMatchACheckOfEveryCollider) {
    // The test's own record of the world; a null c means the collider should no longer be found.
    // Changes to a collider have to be repeated here, or the scan would expect the old state.
    struct Placed {
        CircleCollider2D* c;
        Vector2 at;
        float radius;
    };
    std::vector<Placed> circles;
    for (int i = 0; i < 100; ++i) {
        const Vector2 at{static_cast<float>(i % 10), static_cast<float>(i / 10)};
        circles.push_back({Circle("c" + std::to_string(i), at, 0.3f), at, 0.3f});
    }
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        for (int y = -2; y < 24; ++y) {
            for (int x = -2; x < 24; ++x) {
                const Vector2 p{x * 0.5f, y * 0.5f};
                // Counts stop at the buffer size, so the comparison needs no point to be covered
                // by more than eight circles.
                std::array<Collider2D*, 8> found{};
                const int n = Physics2D::OverlapPointNonAlloc(p, found, itemMask);
                int expected = 0;
                for (const Placed& c : circles)
                    if (c.c && (p - c.at).sqrMagnitude() <= c.radius * c.radius) ++expected;
                ASSERT_EQ(n, expected) << p.x << "," << p.y;
                // A short ray to the right from p meets what it meets in a full scan.
                RaycastHit2D hit = Physics2D::Raycast(p, {1.0f, 0.0f}, 0.8f, itemMask);
                // Stands for no hit; the check against 1e8 below is far above the ray's length of
                // 0.8.
                float nearest = 1e9f;
                for (const Placed& c : circles) {
                    if (!c.c) continue;
                    const float dy = c.at.y - p.y;
                    if (std::fabs(dy) > c.radius) continue;
                    // Half the chord that the ray's line cuts from the circle. From (0.5, 0) to a
                    // circle at (1, 0) of radius 0.3 that is 0.3, so the ray enters at 1 - 0.3 -
                    // 0.5 = 0.2. When p is inside, the entry is clamped to 0.
                    const float half = std::sqrt(c.radius * c.radius - dy * dy);
                    const float enter = std::max(0.0f, c.at.x - half - p.x);
                    // The first condition leaves out circles lying wholly behind p, the second
                    // those beyond the ray's end.
                    if (c.at.x + half >= p.x && enter <= 0.8f) nearest = std::min(nearest, enter);
                }
                if (nearest > 1e8f)
                    EXPECT_EQ(hit.collider, nullptr) << p.x << "," << p.y;
                else
                    EXPECT_NEAR(hit.distance, nearest, 1e-4f) << p.x << "," << p.y;
            }
        }
    };
    check("placed");
    for (int i = 0; i < 100; i += 7) {  // moved across many cells
        // The right side is built from the old position before it is assigned, so both coordinates
        // use old values: (7, 0) goes to (0.25, 2.5).
        circles[i].at = {circles[i].at.y + 0.25f, 9.5f - circles[i].at.x};
        circles[i].c->transform()->SetPosition({circles[i].at.x, circles[i].at.y, 0.0f});
    }
    circles[44].radius = 2.5f;  // grown over many cells
    circles[44].c->radius = 2.5f;
    for (int i : {3, 50, 99}) {  // gone while waiting to be placed again
        circles[i].c->transform()->SetPosition({40.0f, 40.0f, 0.0f});
        Object::DestroyImmediate(circles[i].c->gameObject());
        circles[i].c = nullptr;
    }
    circles[10].c->SetEnabled(false);
    // Circle 0 has moved away from the origin, so nothing should be found there; a disabled
    // collider must not come back just because its transform changes.
    circles[10].c->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    circles[10].c = nullptr;
    check("changed");
    // A ray of no end reaches past every cell.
    EXPECT_EQ(Physics2D::RaycastAll({-100.0f, 5.0f}, {1.0f, 0.0f}).size(),
              Physics2D::RaycastAll({-100.0f, 5.0f}, {1.0f, 0.0f}, 1000.0f).size());
}

TEST_F(Physics2DTest, LinecastBetweenTwoPoints) {
    Circle("near", {1.0f, 1.0f}, 0.25f);
    Circle("far", {3.0f, 3.0f}, 0.25f);
    Circle("beyond", {5.0f, 5.0f}, 0.25f);

    RaycastHit2D first = Physics2D::Linecast({0.0f, 0.0f}, {4.0f, 4.0f}, itemMask);
    ASSERT_TRUE(first);
    EXPECT_EQ(NameOf(first), "near");
    // The fraction is distance over line length: (1.414 - 0.25) / 5.657, about 0.206.
    EXPECT_NEAR(first.fraction, (std::sqrt(2.0f) - 0.25f) / std::sqrt(32.0f), 1e-5f);
    std::array<RaycastHit2D, 4> hits;
    // The reversed line starts at (4, 4), so far comes first now and beyond lies behind the start.
    ASSERT_EQ(Physics2D::LinecastNonAlloc({4.0f, 4.0f}, {0.0f, 0.0f}, hits, itemMask), 2);
    EXPECT_EQ(NameOf(hits[0]), "far");
    EXPECT_EQ(NameOf(hits[1]), "near");
    EXPECT_EQ(Physics2D::LinecastAll({0.0f, 0.0f}, {4.0f, 4.0f}, itemMask).size(), 2u);
    // A line of no length finds what holds its point.
    EXPECT_EQ(NameOf(Physics2D::Linecast({3.1f, 3.0f}, {3.1f, 3.0f}, itemMask)), "far");
    EXPECT_FALSE(Physics2D::Linecast({2.0f, 2.0f}, {2.0f, 2.0f}, itemMask));
}

TEST_F(Physics2DTest, AngularDragSlowsTheBodyEachPhysicsStep) {
    GameObject* wheel = GameObject::Create("wheel");
    auto* body = wheel->AddComponent<Rigidbody2D>();
    body->angularVelocity = -200.0f;
    body->angularDrag = 2.0f;
    GameObject* fixed = GameObject::Create("fixed");
    auto* still = fixed->AddComponent<Rigidbody2D>();
    // A static body must not turn its object, whatever angular velocity it is given.
    still->bodyType = RigidbodyType2D::Static;
    still->angularVelocity = 100.0f;

    float expected = -200.0f;
    float angle = 0.0f;
    for (int step = 1; step <= 5; ++step) {
        engine.RunFrame();
        // Drag is applied before the turn: the first step gives -200 / 1.04 = -192.31, then turns
        // by -192.31 x 0.02 = -3.85 degrees. Turning by the undamped velocity would give -4.
        expected /= 1.0f + 0.02f * 2.0f;
        angle += expected * 0.02f;
        EXPECT_FLOAT_EQ(body->angularVelocity, expected) << "step " << step;
        EXPECT_NEAR(wheel->transform()->rotation(), angle, 1e-3f);
    }
    EXPECT_EQ(fixed->transform()->rotation(), 0.0f);

    // A disabled body is not stepped.
    body->SetEnabled(false);
    engine.RunFrame();
    EXPECT_FLOAT_EQ(body->angularVelocity, expected);
}

// Records events in the order they arrive, as a kind followed by the other object's name, so a
// test can compare a whole history at once.
struct ContactLog : Behaviour, Collider2DContactListener {
    std::vector<std::string> events;
    void OnTriggerEnter2D(Collider2D* other) override { Add("trigger+", other); }
    void OnTriggerExit2D(Collider2D* other) override { Add("trigger-", other); }
    void OnCollisionEnter2D(Collider2D* other) override { Add("collision+", other); }
    void OnCollisionExit2D(Collider2D* other) override { Add("collision-", other); }
    void Add(const std::string& what, Collider2D* other) {
        events.push_back(what + other->gameObject()->name);
    }
};

TEST_F(Physics2DTest, TurningWheelReportsEachPegPassingThePointer) {
    // A wheel of two pegs turning a full turn in 36 steps, under a pointer at its top.
    GameObject* wheel = GameObject::Create("wheel");
    auto* body = wheel->AddComponent<Rigidbody2D>();
    body->angularDrag = 0.0f;
    // 500 degrees a second over 0.02 s is 10 degrees a step, clockwise. 36 steps bring the wheel
    // back to its start, so the second round repeats the first.
    body->angularVelocity = -500.0f;
    auto* wheelLog = wheel->AddComponent<ContactLog>();
    // On the left, peg2 reaches the top after a quarter turn, step 9; peg1 follows after three
    // quarters, step 27. Peg and pointer touch within about 11.5 degrees of the top, so a contact
    // lasts several steps yet gives one enter and one exit.
    Circle("peg1", {1.0f, 0.0f}, 0.1f, "Wheel", wheel);
    Circle("peg2", {-1.0f, 0.0f}, 0.1f, "Wheel", wheel);
    CircleCollider2D* pointer = Circle("pointer", {0.0f, 1.0f}, 0.1f, "Wheel");
    pointer->isTrigger = true;
    auto* pointerLog = pointer->gameObject()->AddComponent<ContactLog>();
    CircleCollider2D* bystander = Circle("bystander", {5.0f, 5.0f}, 0.1f, "Wheel");
    auto* bystanderLog = bystander->gameObject()->AddComponent<ContactLog>();

    for (int i = 0; i < 36; ++i)
        engine.RunFrame();
    EXPECT_EQ(pointerLog->events, (std::vector<std::string>{"trigger+peg2", "trigger-peg2",
                                                            "trigger+peg1", "trigger-peg1"}));
    // The body's own object hears of its pegs' contacts.
    EXPECT_EQ(wheelLog->events, (std::vector<std::string>{"trigger+pointer", "trigger-pointer",
                                                          "trigger+pointer", "trigger-pointer"}));
    EXPECT_TRUE(bystanderLog->events.empty());

    // Without a trigger the same contact is a collision; a disabled listener hears nothing.
    pointer->isTrigger = false;
    wheelLog->SetEnabled(false);
    for (int i = 0; i < 36; ++i)
        engine.RunFrame();
    // Four more events follow the first four, starting with peg2 again at index 4; the disabled
    // wheel log stays at its four.
    EXPECT_EQ(pointerLog->events.size(), 8u);
    EXPECT_EQ(pointerLog->events[4], "collision+peg2");
    EXPECT_EQ(wheelLog->events.size(), 4u);
}

TEST_F(Physics2DTest, DisablingAColliderInContactEndsTheContact) {
    GameObject* mover = GameObject::Create("mover");
    mover->AddComponent<Rigidbody2D>();
    CircleCollider2D* moving = Circle("moving", {0.0f, 0.0f}, 0.5f, "Item", mover);
    // Centres 0.5 apart with radii summing to 1 overlap from the first step. This object has no
    // body of its own and still hears of the contact.
    CircleCollider2D* still = Circle("still", {0.5f, 0.0f}, 0.5f);
    auto* log = still->gameObject()->AddComponent<ContactLog>();
    engine.RunFrame();
    moving->SetEnabled(false);
    engine.RunFrame();
    // A second frame shows that the exit is reported once, not again on the following step.
    engine.RunFrame();
    EXPECT_EQ(log->events, (std::vector<std::string>{"collision+moving", "collision-moving"}));
}

}  // namespace
}  // namespace Toffola::Platform
