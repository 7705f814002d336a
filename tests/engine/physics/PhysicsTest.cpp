/*
 * Checks the scene queries, and the settings that bear on them, against layouts simple enough to
 * work out by hand. Most tests build a row or a crowd of boxes, cast rays, spheres or overlap
 * volumes through it, and compare the names of what was hit. The forms of a ray are also compared
 * bit for bit with the world's own full answers, and rays through a crowd with a separate
 * calculation on the ground plan. The later tests cover layer pairs, triangle meshes, gravity and
 * debug lines, where bodies must move or rest as the settings say.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Vector2.h"
#include "engine/physics/MeshCollider.h"

namespace engine::physics::test {
namespace {

// Overlap results are compared as a set, so the names are sorted and expected lists must be
// written in alphabetical order.
std::vector<std::string> Names(const std::vector<Ref<Collider>>& colliders) {
    std::vector<std::string> names;
    for (const auto& collider : colliders) {
        names.push_back(collider->gameObject().name());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The order of the hits is kept, because the tests use it to check that the nearest comes first.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> names;
    for (const auto& hit : hits) {
        names.push_back(hit.collider->gameObject().name());
    }
    return names;
}

// Makes a collider with no Rigidbody, so a hit on it reports a null rigidbody.
Ref<Collider> StaticBox(const std::string& name, const Vector3& position, bool trigger = false) {
    Ref<GameObject> object = GameObject::Create(name);
    object->transform().SetPosition(position);
    Ref<BoxCollider> box = object->AddComponent<BoxCollider>();
    box->isTrigger = trigger;
    return box;
}

// Boxes along +z at 5, 10 (a trigger) and 15; a body at 20.
struct Row : PhysicsScene {
    // The base class is built before these members, so the engine already exists when the boxes
    // are made.
    Ref<Collider> first = StaticBox("First", {0, 0, 5});
    Ref<Collider> trigger = StaticBox("Trigger", {0, 0, 10}, true);
    Ref<Collider> third = StaticBox("Third", {0, 0, 15});
    Ref<Rigidbody> body = FloatingBox("Body", {0, 0, 20});
};

TEST(Physics, RaycastGivesTheNearestHitWithItsDetails) {
    Row row;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, row.first);
    // The box is 1 deep and centred at z = 5, so its near face is at 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.transform, Ref<Transform>(&row.first->transform()));
    EXPECT_EQ(hit.rigidbody, nullptr);

    // Coming from the far side, the ray meets the body at its face at z = 20.5, which is 9.5 from
    // the start at 30.
    ASSERT_TRUE(Physics::Raycast({0, 0, 30}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.rigidbody, row.body);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    // A length of 4 ends half a unit before the first face.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}));
}

TEST(Physics, EveryCastSkipsTriggersWhenTold) {
    Row row;
    const auto ignore = QueryTriggerInteraction::Ignore;
    const auto collide = QueryTriggerInteraction::Collide;
    const int all = Physics::kDefaultRaycastLayers;
    // Whether triggers count is passed explicitly here, so these answers do not hang on the global
    // setting that is changed at the end of the test.
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, all, ignore)),
              (std::vector<std::string>{"First", "Third", "Body"}));
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, all, collide)),
              (std::vector<std::string>{"First", "Trigger", "Third", "Body"}));
    EXPECT_EQ(Names(Physics::SphereCastAll({0, 0, 0}, 0.3f, {0, 0, 1}, Physics::kInfinity, all, ignore)),
              (std::vector<std::string>{"First", "Third", "Body"}));
    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, all, collide);
    EXPECT_TRUE(hits[1].isTrigger);
    EXPECT_FALSE(hits[0].isTrigger);

    RaycastHit hit;
    // The line starts at z = 7, beyond First, so the trigger is the nearest thing ahead of it.
    // With triggers ignored it must go on to Third instead of reporting a miss.
    ASSERT_TRUE(Physics::Linecast({0, 0, 7}, {0, 0, 30}, hit, all, collide));
    EXPECT_EQ(hit.collider, row.trigger);
    ASSERT_TRUE(Physics::Linecast({0, 0, 7}, {0, 0, 30}, hit, all, ignore));
    EXPECT_EQ(hit.collider, row.third);
    // From 6 to 9 the line lies wholly in the gap between First, which ends at 5.5, and Trigger,
    // which starts at 9.5.
    EXPECT_FALSE(Physics::Linecast({0, 0, 6}, {0, 0, 9}));

    // The sphere spans z = 4 to 16, which takes in First and Third but stops short of Body at
    // 19.5.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 10}, 6.0f, Physics::kAllLayers, ignore)),
              (std::vector<std::string>{"First", "Third"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 10}, 6.0f, Physics::kAllLayers, collide)),
              (std::vector<std::string>{"First", "Third", "Trigger"}));
    // The call below names no trigger setting, so it must follow the global one.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 10}, 6.0f)), (std::vector<std::string>{"First", "Third"}));
}

TEST(Physics, ACallersBufferKeepsTheNearestHitsThatFit) {
    Row row;
    std::vector<RaycastHit> buffer(2);
    // Four colliders lie on the ray but only two fit. The count returned is of hits written, and
    // those must be the nearest two, not just any two.
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), buffer), 2);
    EXPECT_EQ(Names(buffer), (std::vector<std::string>{"First", "Trigger"}));
    std::vector<RaycastHit> large(10);
    // With room to spare the count is the number of hits, not the size of the buffer.
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), large), 4);
}

// Every bit of two hits: where, which way, how far, and what was hit.
void ExpectSameHit(const RaycastHit& got, const RaycastHit& plain, const std::string& what) {
    // Floats are compared by their bits, with no tolerance. This also tells 0 from -0 and lets a
    // NaN equal itself, which == would not.
    const auto bits = [](const RaycastHit& hit) {
        return std::vector<uint32_t>{std::bit_cast<uint32_t>(hit.point.x),  std::bit_cast<uint32_t>(hit.point.y),
                                     std::bit_cast<uint32_t>(hit.point.z),  std::bit_cast<uint32_t>(hit.normal.x),
                                     std::bit_cast<uint32_t>(hit.normal.y), std::bit_cast<uint32_t>(hit.normal.z),
                                     std::bit_cast<uint32_t>(hit.distance)};
    };
    EXPECT_EQ(bits(got), bits(plain)) << what;
    EXPECT_EQ(got.collider.id(), plain.collider.id()) << what;
    EXPECT_EQ(got.transform.id(), plain.transform.id()) << what;
    EXPECT_EQ(got.rigidbody.id(), plain.rigidbody.id()) << what;
    EXPECT_EQ(got.isTrigger, plain.isTrigger) << what;
}

// The callers' forms of a ray answer what the world's full answers give: the nearest hit, or the nearest
// that fit a buffer, bit for bit, and a miss leaves the caller's hit as it was.
TEST(Physics, EveryFormOfARayAnswersAsTheFullQueryDoes) {
    Row row;
    PhysicsScene::Ground();
    const Ref<GameObject> sight = GameObject::Create("Sight");
    sight->transform().SetPosition({0, 0, 12});
    const Ref<SphereCollider> sphere = sight->AddComponent<SphereCollider>();
    // This trigger spans z = 6 to 18 along the row, so the rays below that start at z = 11 begin
    // inside it.
    sphere->radius = 6.0f;
    sphere->isTrigger = true;
    const Ref<Rigidbody> tilted = PhysicsScene::FloatingBox("Tilted", {2, 0.5f, 8});
    tilted->transform().SetRotation(Quaternion::Euler(20, 35, 10));
    row.engine.RunFor(0.1f);

    struct Case {
        Vector3 origin;
        Vector3 direction;
        float length;
        int layers;
        QueryTriggerInteraction triggers;
    };
    const float nan = std::nanf("");
    const int all = Physics::kDefaultRaycastLayers;
    const auto use = QueryTriggerInteraction::UseGlobal;
    const auto ignore = QueryTriggerInteraction::Ignore;
    const auto collide = QueryTriggerInteraction::Collide;
    // No expected answers are listed, as each case is judged against the world's own. Besides
    // plain hits and misses the table holds directions that are not of unit length, a zero
    // direction, an empty layer mask, lengths of zero, below zero and NaN, a NaN origin, and a
    // start inside a box.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 1}, Physics::kInfinity, all, use},
        {{0, 0, 0}, {0, 0, 3}, Physics::kInfinity, all, ignore},
        {{0, 0, 11}, {0, 0, 1}, 20.0f, all, collide},
        {{0, 0, 11}, {0, 0, 1}, 20.0f, all, ignore},
        {{0, 0, 30}, {0, 0, -1}, 40.0f, all, collide},
        {{2, 5, 8}, {0, -1, 0}, 10.0f, all, ignore},
        {{-3, 4, 6}, {0.7f, -0.6f, 0.3f}, 15.0f, all, collide},
        {{0, 0, 0}, {0, 0, 1}, 4.0f, all, use},
        {{0, 0, 0}, {0, 1, 0}, Physics::kInfinity, all, use},
        {{0, 0, 0}, {0, 0, 1}, Physics::kInfinity, 0, collide},
        {{0, 0, 0}, {0, 0, 0}, 10.0f, all, use},
        {{0, 0, 0}, {0, 0, 1}, 0.0f, all, use},
        {{0, 0, 0}, {0, 0, 1}, -1.0f, all, use},
        {{0, 0, 0}, {0, 0, 1}, nan, all, use},
        {{nan, 0, 0}, {0, 0, 1}, 10.0f, all, use},
        {{0, 0, 5}, {0, 0, 1}, 10.0f, all, ignore},
        {{-4, 6, 3}, {1.3f, -2.7f, 0.9f}, 30.0f, all, ignore},
        {{5, 3, -2}, {-0.37f, -1.11f, 0.53f}, 30.0f, all, collide},
        {{1, 9, 14}, {0.11f, -3.7f, -0.29f}, 30.0f, all, use},
        {{-7, 2, 20}, {2.9f, -0.31f, -1.7f}, 30.0f, all, collide},
    };
    // Recognisable values that no case should produce, so a query that writes to the hit or buffer
    // on a miss is caught.
    RaycastHit untouched;
    untouched.point = {7, 8, 9};
    untouched.distance = 42.0f;
    untouched.collider = row.third;
    int hits = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string what = "case " + std::to_string(i);
        // The reference answer for this case, which the forms below must match.
        const std::optional<RaycastHit> plain =
            PhysicsWorld::Get().RaycastNearest(c.origin, c.direction, c.length, c.layers, c.triggers);
        EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.length, c.layers, c.triggers), plain.has_value())
            << what;
        RaycastHit hit = untouched;
        EXPECT_EQ(Physics::Raycast(c.origin, c.direction, hit, c.length, c.layers, c.triggers), plain.has_value())
            << what;
        // After a miss the hit must still equal the untouched one it was copied from.
        ExpectSameHit(hit, plain.value_or(untouched), what);
        // Counted so that the check after the loop can demand at least 8 hits among the 20 cases.
        // Without it, a world that answered every ray with a miss would agree with itself and
        // pass.
        hits += plain.has_value() ? 1 : 0;
        if (plain) {
            // The hit lies along the ray's direction made of unit length as a vector is.
            const Vector3 along = c.origin + Vector3::Normalize(c.direction) * plain->distance;
            EXPECT_EQ(std::bit_cast<uint32_t>(plain->point.x), std::bit_cast<uint32_t>(along.x)) << what;
            EXPECT_EQ(std::bit_cast<uint32_t>(plain->point.y), std::bit_cast<uint32_t>(along.y)) << what;
            EXPECT_EQ(std::bit_cast<uint32_t>(plain->point.z), std::bit_cast<uint32_t>(along.z)) << what;
        }

        // A buffer takes the nearest of all hits that fit and leaves the rest of it alone (the ray's own
        // direction is made of unit length).
        const Ray ray(c.origin, c.direction);
        const std::vector<RaycastHit> every =
            PhysicsWorld::Get().RaycastAll(ray.origin, ray.direction, c.length, c.layers, c.triggers, false);
        // The sizes cover a buffer for the nearest hit alone, one that may cut the list short, and
        // one likely to have slots left over. Slots past the last hit must still hold the
        // untouched values.
        for (const size_t size : {size_t{1}, size_t{2}, size_t{8}}) {
            std::vector<RaycastHit> buffer(size, untouched);
            const int count = Physics::RaycastNonAlloc(ray, buffer, c.length, c.layers, c.triggers);
            ASSERT_EQ(count, static_cast<int>(std::min(size, every.size()))) << what;
            for (size_t k = 0; k < size; ++k) {
                ExpectSameHit(buffer[k], k < every.size() ? every[k] : untouched,
                              what + " buffer " + std::to_string(size) + " at " + std::to_string(k));
            }
        }
    }
    // The table holds hits of every kind: a trigger, a body, a tilted body, the ground.
    EXPECT_GE(hits, 8);

    // A line asks the same ray between its ends.
    const Vector3 start(-3, 4, 6);
    const Vector3 end(4, -2, 9);
    // The direction is not of unit length, and the length is given in world units: the ends differ
    // by (7, -6, 3), which is about 9.7 long.
    const std::optional<RaycastHit> plain = PhysicsWorld::Get().RaycastNearest(
        start, end - start, (end - start).magnitude(), all, use);
    ASSERT_TRUE(plain.has_value());
    EXPECT_TRUE(Physics::Linecast(start, end));
    RaycastHit line;
    ASSERT_TRUE(Physics::Linecast(start, end, line));
    ExpectSameHit(line, *plain, "line");
    // The segment stops at z = 4, before First's face at 4.5 and the sight trigger's edge at 6.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 4}));
}

TEST(Physics, SphereCastHitsWhatTheRayMisses) {
    Row row;
    RaycastHit hit;
    // The ray runs at x = 0.8, which is 0.3 outside the box's side at 0.5. A sphere of radius 0.5
    // on the same path overlaps that side.
    EXPECT_FALSE(Physics::Raycast({0.8f, 0, 0}, {0, 0, 1}, hit, 8.0f));
    ASSERT_TRUE(Physics::SphereCast({0.8f, 0, 0}, 0.5f, {0, 0, 1}, hit, 8.0f));
    EXPECT_EQ(hit.collider, row.first);
    // The sphere touches the box's edge at x = 0.5, z = 4.5 while its centre is 0.3 to the side.
    // That puts the centre sqrt(0.25 - 0.09) = 0.4 short of the edge in z, at about 4.1.
    EXPECT_LT(hit.distance, 4.6f);
    // A sphere that starts inside a collider does not report it.
    EXPECT_EQ(Names(Physics::SphereCastAll({0, 0, 5}, 0.2f, {0, 0, 1}, 3.0f)), (std::vector<std::string>{}));
}

TEST(Physics, OverlapsFindWhatTheirVolumesTouch) {
    Row row;
    // Turned a quarter about y, the long box reaches from z = 1 to 5.
    const auto rotated = Physics::OverlapBox({0, 0, 3}, {2, 0.5f, 0.1f}, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(Names(rotated), (std::vector<std::string>{"First"}));
    // The sizes are half extents, so the same box unturned spans only z = 2.9 to 3.1 and touches
    // nothing. The rotation alone accounts for the hit above.
    EXPECT_TRUE(Physics::OverlapBox({0, 0, 3}, {2, 0.5f, 0.1f}).empty());
    // With its rounded ends the capsule spans z = 2.8 to 17.2, so it passes through First and
    // Third and ends before Body.
    EXPECT_EQ(Names(Physics::OverlapCapsule({0, 0, 3}, {0, 0, 17}, 0.2f, Physics::kAllLayers,
                                            QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"First", "Third"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 20}, 0.1f)), (std::vector<std::string>{"Body"}));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 5}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({0, 3, 5}, 0.1f));
}

// Boxes of one size share their shape in Bullet; rays, overlaps and contacts still name each one.
TEST(Physics, CollidersOfOneSizeAreToldApart) {
    PhysicsScene scene;
    PhysicsScene::Ground();
    const Ref<GameObject> cart = GameObject::Create("Cart");
    cart->transform().SetPosition({0, 3, 0});
    const Ref<Rigidbody> body = cart->AddComponent<Rigidbody>();
    // A kinematic body does not fall, so the wheels stay at y = 3 for the rays below.
    body->isKinematic = true;
    std::vector<Ref<BoxCollider>> wheels;
    // Both wheels are children of the cart and belong to its one body, so a hit must be traced to
    // the right collider and not just to the body.
    for (const float x : {-2.0f, 2.0f}) {
        const Ref<GameObject> wheel = GameObject::Create(x < 0 ? "Left" : "Right", Ref<Transform>(&cart->transform()));
        wheel->transform().SetLocalPosition({x, 0, 0});
        wheels.push_back(wheel->AddComponent<BoxCollider>());
    }
    const Ref<Rigidbody> alone = PhysicsScene::FloatingBox("Alone", {6, 3, 0});
    PhysicsScene::FloatingBox("Twin", {9, 3, 0});
    scene.engine.Step();

    // Names the first thing below y = 10 at this x. The ray is 20 long and so reaches past the
    // ground, which is what it finds once a box is gone.
    auto hitBelow = [](float x) {
        RaycastHit hit;
        return Physics::Raycast({x, 10, 0}, Vector3::down(), hit, 20.0f) ? hit.collider->gameObject().name()
                                                                          : std::string("nothing");
    };
    EXPECT_EQ(hitBelow(-2), "Left");
    EXPECT_EQ(hitBelow(2), "Right");
    EXPECT_EQ(hitBelow(6), "Alone");
    EXPECT_EQ(hitBelow(9), "Twin");
    EXPECT_EQ(Names(Physics::OverlapSphere({2, 3, 0}, 0.2f)), (std::vector<std::string>{"Right"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({9, 3, 0}, 0.2f)), (std::vector<std::string>{"Twin"}));

    // One of them gone, the others keep the shape they shared.
    Object::DestroyImmediate(Ref<Object>(wheels[0].Get()));
    // This Ref holds the Rigidbody, so the component is what gets destroyed, not the whole Alone
    // object.
    Object::DestroyImmediate(Ref<Object>(alone.Get()));
    scene.engine.Step();
    // With the left wheel's collider gone the ray falls through to the ground, while the right
    // wheel still answers.
    EXPECT_EQ(hitBelow(-2), "Ground");
    EXPECT_EQ(hitBelow(2), "Right");
    EXPECT_EQ(Names(Physics::OverlapSphere({2, 3, 0}, 0.2f)), (std::vector<std::string>{"Right"}));
    EXPECT_EQ(hitBelow(9), "Twin");
}

TEST(Physics, RaysHaveNoLengthLimit) {
    PhysicsScene scene;
    // Only the collider's identity is checked. At this distance neighbouring float values are
    // about 0.004 apart, too coarse for the tolerances used elsewhere.
    const Ref<Collider> far = StaticBox("Far", {0, 0, 50000});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, far);
}

// The boxes a horizontal segment at the boxes' height crosses, nearest first, worked out on the ground
// plan: unit squares centred at `centres`. None when the segment passes within `clearance` of a corner or
// ends near or in a box, where the answer would hang on rounding.
std::optional<std::vector<std::string>> CrossedSquares(const std::vector<std::pair<std::string, Vector2>>& centres,
                                                       const Vector2& from, const Vector2& to, float clearance) {
    std::vector<std::pair<float, std::string>> crossed;
    const Vector2 way = to - from;
    for (const auto& [name, centre] : centres) {
        // The part of the segment inside the square, as fractions of its length, narrowed by one
        // axis at a time. For example, from (0, 0) to (6, 0) past a square centred at (3, 0), x
        // gives 2.5 / 6 = 0.42 to 3.5 / 6 = 0.58, and y does not narrow it.
        float enter = 0.0f;
        float leave = 1.0f;
        for (int axis = 0; axis < 2; ++axis) {
            const float start = axis == 0 ? from.x : from.y;
            const float step = axis == 0 ? way.x : way.y;
            const float low = (axis == 0 ? centre.x : centre.y) - 0.5f;
            const float high = low + 1.0f;
            // The segment runs along this pair of sides, so dividing by its step would blow up. It
            // is either between them all the way, which narrows nothing, or outside them. In that
            // case a leave of -1 rules the square out, since enter is never below 0.
            if (std::abs(step) < 1e-6f) {
                if (start < low || start > high) {
                    leave = -1.0f;
                }
                continue;
            }
            const float a = (low - start) / step;
            const float b = (high - start) / step;
            // Which side is met first depends on the direction of travel, hence the min and max of
            // the two.
            enter = std::max(enter, std::min(a, b));
            leave = std::min(leave, std::max(a, b));
        }
        // Goes round the four corners in the order (-, -), (-, +), (+, +), (+, -).
        for (const float corner : {0.0f, 1.0f, 2.0f, 3.0f}) {
            const Vector2 point = centre + Vector2(corner < 2.0f ? -0.5f : 0.5f,
                                                   corner == 0.0f || corner == 3.0f ? -0.5f : 0.5f);
            // The point of the segment nearest the corner, clamped so that it cannot lie beyond
            // either end. The two ends must differ, as this divides by the squared length.
            const float along = std::clamp(Vector2::Dot(point - from, way) / way.sqrMagnitude(), 0.0f, 1.0f);
            if ((from + way * along - point).magnitude() < clearance) {
                return std::nullopt;
            }
        }
        if (enter < leave) {
            // A ray that starts or ends inside a box meets it from within, which a ray does not see.
            if (enter * way.magnitude() < clearance || (1.0f - leave) * way.magnitude() < clearance) {
                // A start inside the square leaves enter at 0 and an end inside leaves leave at 1,
                // so both give a distance of 0 here and the whole segment is given up.
                return std::nullopt;
            }
            // The fraction comes first in the pair so that sorting puts the nearest box first.
            crossed.emplace_back(enter, name);
        }
    }
    std::sort(crossed.begin(), crossed.end());
    std::vector<std::string> names;
    for (const auto& entry : crossed) {
        names.push_back(entry.second);
    }
    return names;
}

// A crowd of boxes under a few wide triggers that cover them all, as sight ranges do: every ray of many
// finds exactly the boxes it crosses, nearest first, and bodies asleep on the ground as well as awake ones.
TEST(Physics, RaysThroughACrowdMeetEveryBoxTheyCrossNearestFirstAsleepOrAwake) {
    PhysicsScene scene;
    PhysicsScene::Ground();
    std::vector<std::pair<std::string, Vector2>> boxes;
    // A grid of 144 boxes 3 apart, with centres from -16.5 to 16.5 on both axes, which leaves gaps
    // of 2 between neighbours.
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 12; ++j) {
            const std::string name = "Box " + std::to_string(i) + "," + std::to_string(j);
            const Vector2 centre(3.0f * static_cast<float>(i) - 16.5f, 3.0f * static_cast<float>(j) - 16.5f);
            StaticBox(name, {centre.x, 2.0f, centre.y}, (i + j) % 5 == 0);
            // Boxes on every fifth diagonal are triggers. The rays ignore triggers, so these are
            // left out of the expected list and must not turn up in the hits.
            if ((i + j) % 5 != 0) {
                boxes.emplace_back(name, centre);
            }
        }
    }
    for (int k = 0; k < 4; ++k) {
        const Ref<GameObject> sight = GameObject::Create("Sight " + std::to_string(k));
        sight->transform().SetPosition({10.0f * static_cast<float>(k) - 15.0f, 2.0f, 0.0f});
        const Ref<SphereCollider> sphere = sight->AddComponent<SphereCollider>();
        sphere->radius = 25.0f;
        sphere->isTrigger = true;
    }
    std::vector<Ref<Rigidbody>> resting;
    for (int k = 0; k < 5; ++k) {
        // Five boxes in a row at x = -6 to 6, set down already touching the ground. Their tops are
        // at y = 1, below the rays cast at y = 2, so they cannot disturb the crowd's answers.
        resting.push_back(PhysicsScene::Box("Resting " + std::to_string(k), {3.0f * static_cast<float>(k) - 6.0f, 0.5f, -22.0f}));
    }
    // Time enough for the boxes to fall asleep. The assertion makes sure they did, or the last
    // part of the test would not be about sleeping bodies.
    scene.engine.RunFor(4.0f);
    for (const Ref<Rigidbody>& body : resting) {
        ASSERT_TRUE(body->IsSleeping());
    }

    uint32_t seed = 12345;
    // A small generator with a fixed seed, so that the ray number in a failure message means the
    // same ray on the next run. The multiplication wraps at 32 bits, and the top 24 bits divided
    // by 2^24 give a value from 0 up to but not including 1, which a float holds exactly.
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    int checked = 0;
    for (int ray = 0; ray < 600; ++ray) {
        // Maps 0 to 1 onto -22 to 22, so rays also start and end outside the grid, whose boxes
        // reach out to 17.
        const Vector2 from(next() * 44.0f - 22.0f, next() * 44.0f - 22.0f);
        const Vector2 to(next() * 44.0f - 22.0f, next() * 44.0f - 22.0f);
        const auto expected = CrossedSquares(boxes, from, to, 0.1f);
        // Rays too close to call, and those shorter than 1, are passed over instead of being
        // judged.
        if (!expected || (to - from).magnitude() < 1.0f) {
            continue;
        }
        ++checked;
        // Vector2's y is the world's z on the ground plan. The height of 2 runs through the middle
        // of the boxes, which span 1.5 to 2.5.
        const Vector3 origin(from.x, 2.0f, from.y);
        const Vector3 way(to.x - from.x, 0.0f, to.y - from.y);
        const auto hits = Physics::RaycastAll(origin, way, way.magnitude(), Physics::kDefaultRaycastLayers,
                                              QueryTriggerInteraction::Ignore);
        ASSERT_EQ(Names(hits), *expected) << "ray " << ray;
        // A caller's buffer takes the nearest that fit, and nothing of an earlier ray's.
        std::vector<RaycastHit> buffer(3);
        const int kept = Physics::RaycastNonAlloc(Ray(origin, way), buffer, way.magnitude(),
                                                  Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore);
        ASSERT_EQ(kept, static_cast<int>(std::min<size_t>(expected->size(), buffer.size()))) << "ray " << ray;
        for (int k = 0; k < kept; ++k) {
            EXPECT_EQ(buffer[static_cast<size_t>(k)].collider->gameObject().name(), (*expected)[static_cast<size_t>(k)]);
        }
        RaycastHit hit;
        const bool found = Physics::Raycast(origin, way, hit, way.magnitude(), Physics::kDefaultRaycastLayers,
                                            QueryTriggerInteraction::Ignore);
        // Asserted rather than expected, since the comparison below takes the front of the list
        // and needs it not to be empty.
        ASSERT_EQ(found, !expected->empty()) << "ray " << ray;
        if (found) {
            EXPECT_EQ(hit.collider->gameObject().name(), expected->front()) << "ray " << ray;
        }
    }
    // Guards against a clearance or layout that rejects nearly every ray and leaves the test with
    // little to check.
    EXPECT_GT(checked, 100);

    for (const Ref<Rigidbody>& body : resting) {
        RaycastHit hit;
        // No trigger setting is passed here, yet the wide spheres do not get in the way: each one
        // the line meets already holds its start, and a ray does not see a collider it starts in.
        ASSERT_TRUE(Physics::Raycast(body->position() + Vector3(0, 5, 0), Vector3::down(), hit));
        EXPECT_EQ(hit.rigidbody, body);
    }
    // Runs along the row at the height of the boxes' centres, so all five sleeping bodies must be
    // found in order of x.
    const auto row = Physics::RaycastAll({-10, 0.5f, -22}, Vector3::right(), 20.0f, Physics::kDefaultRaycastLayers,
                                         QueryTriggerInteraction::Ignore);
    EXPECT_EQ(Names(row), (std::vector<std::string>{"Resting 0", "Resting 1", "Resting 2", "Resting 3", "Resting 4"}));
}

TEST(Physics, ALayerPairSwitchedOffNeitherCollidesNorShowsInMaskedQueries) {
    PhysicsScene scene;
    LayerMask::SetLayerName(8, "Floor");
    LayerMask::SetLayerName(9, "Ghost");
    const Ref<GameObject> ground = PhysicsScene::Ground();
    ground->SetLayer(8);
    const Ref<Rigidbody> solid = PhysicsScene::Box("Solid", {0, 2, 0});
    const Ref<Rigidbody> ghost = PhysicsScene::Box("Ghost", {3, 2, 0});
    ghost->gameObject().SetLayer(LayerMask::NameToLayer("Ghost"));
    Physics::IgnoreLayerCollision(8, 9);
    // The pair is asked for in the reverse order to show that it has none, and the next check that
    // other pairs are left alone.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 0));
    scene.engine.RunFor(1.5f);
    // Solid stays on its own layer and rests on the floor, while the ghost, dropped from the same
    // height, falls through it.
    EXPECT_NEAR(solid->position().y, 0.5f, 0.02f);
    EXPECT_LT(ghost->position().y, -2.0f);

    const int floorOnly = LayerMask::GetMask({"Floor"});
    // This ray passes through both Solid and the ground, but the mask admits only the ghost's
    // layer and the ghost is not at x = 0.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, Physics::kInfinity, LayerMask::GetMask({"Ghost"})));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit, Physics::kInfinity, floorOnly));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");

    // Switched back on while the ghost is inside the floor: it is pushed out of it.
    ghost->SetPosition({3, 0.3f, 0});
    // Clears the speed gained in the long fall, which would otherwise carry the box on down
    // through the floor.
    ghost->SetVelocity(Vector3::zero());
    Physics::IgnoreLayerCollision(8, 9, false);
    scene.engine.RunFor(1.0f);
    // At y = 0.3 the box was sunk 0.2 into the floor, and resting on top puts its centre at 0.5.
    EXPECT_NEAR(ghost->position().y, 0.5f, 0.05f);
}

TEST(Physics, TriangleMeshesHoldBodiesAndAnswerRays) {
    PhysicsScene scene;
    auto mesh = std::make_shared<Mesh>();
    // A 20 m floor whose front faces look up.
    mesh->vertices = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
    // Two triangles that share the diagonal from corner 0 to corner 2. The order of the corners
    // decides which side is the front.
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    const Ref<GameObject> floor = GameObject::Create("Floor");
    floor->transform().SetPosition({0, 1, 0});
    floor->AddComponent<MeshCollider>()->sharedMesh = mesh;
    const Ref<Rigidbody> box = PhysicsScene::Box("Box", {0, 3, 0});
    scene.engine.RunFor(2.0f);
    // The floor object is raised to y = 1, so a unit box rests with its centre at 1.5.
    EXPECT_NEAR(box->position().y, 1.5f, 0.03f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 5, 5}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // From below the ray meets the back of the triangle. It still counts as a hit, and the normal
    // is turned to face the ray's start.
    ASSERT_TRUE(Physics::Raycast({5, -5, 5}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4f);
}

TEST(Physics, GravityAndSolverIterationsAreSettings) {
    PhysicsScene scene;
    Physics::SetGravity({0, -1, 0});
    Physics::SetDefaultSolverIterations(20);
    EXPECT_EQ(Physics::defaultSolverIterations(), 20);
    const Ref<Rigidbody> body = PhysicsScene::Box("Body", {0, 10, 0});
    scene.engine.RunFor(1.0f);
    // One second of free fall at 1 unit per second squared gives a speed of 1 downwards. There is
    // no ground in this scene to stop the body.
    EXPECT_NEAR(body->velocity().y, -1.0f, 1e-3f);
    EXPECT_EQ(Physics::gravity().y, -1.0f);
}

TEST(Physics, DebugDrawOutlinesEveryCollider) {
    PhysicsScene scene;
    StaticBox("Box", {0, 0, 5});
    const auto lines = PhysicsWorld::Get().DebugDrawColliders();
    // A box is twelve edges.
    ASSERT_GE(lines.size(), 12u);
    for (const DebugLine& line : lines) {
        // The box spans z = 4.5 to 5.5, and each edge starts at a corner, so its start is 0.5 from
        // the centre in z whichever face it lies on.
        EXPECT_NEAR(std::abs(line.from.z - 5.0f), 0.5f, 0.05f);
    }
}

}  // namespace
}  // namespace engine::physics::test
