#include "engine/physics/internal/SphereBoxTriggerAlgorithm.h"

#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsScene.h"

namespace engine::physics::test {
namespace {

using internal::SphereBoxTriggerAlgorithm;

// What the general convex pair finds for the same shapes: its distance search, with the penetration
// search inside it.
struct GeneralResult final : btDiscreteCollisionDetectorInterface::Result {
    bool found = false;
    btVector3 normalOnB;
    btVector3 pointOnB;
    btScalar distance = 0;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normal, const btVector3& point, btScalar depth) override {
        found = true;
        normalOnB = normal;
        pointOnB = point;
        distance = depth;
    }
};

GeneralResult General(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                      const btTransform& poseB) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector detector(&a, &b, &simplex, &penetration);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = poseA;
    input.m_transformB = poseB;
    input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
    GeneralResult result;
    detector.getClosestPoints(input, result, nullptr);
    return result;
}

TEST(SphereBoxTriggerAlgorithm, FindsTheGeneralPairsClosestPointsInEitherOrder) {
    // A sight sphere and a sensor box, and a small sphere and a thin box: outside a face, off an edge
    // and a corner (where the margin rounds the box), grazing, just inside and deep inside.
    struct Case {
        const char* name;
        float radius;
        btVector3 half;
        float margin;
        btVector3 sphereAt;
    };
    const Case cases[] = {
        {"face", 25.0f, {1.0f, 0.5f, 2.0f}, 0.04f, {27.0f, 0.1f, 0.3f}},
        {"grazing face", 25.0f, {1.0f, 0.5f, 2.0f}, 0.04f, {0.2f, 25.505f, -0.4f}},
        {"edge", 2.0f, {1.0f, 0.5f, 2.0f}, 0.04f, {2.2f, 1.7f, 0.5f}},
        {"corner", 2.0f, {1.0f, 0.5f, 2.0f}, 0.04f, {2.0f, 1.6f, 3.1f}},
        {"corner of a thin box", 0.5f, {0.3f, 0.02f, 0.3f}, 0.01f, {0.6f, 0.4f, -0.6f}},
        {"just inside", 2.0f, {1.0f, 0.5f, 2.0f}, 0.04f, {0.3f, 2.2f, 0.2f}},
        {"centre inside the box", 0.5f, {1.0f, 0.5f, 2.0f}, 0.04f, {0.6f, 0.2f, -0.5f}},
        {"box deep inside", 25.0f, {1.0f, 0.5f, 2.0f}, 0.04f, {3.0f, -2.0f, 4.0f}},
    };
    const btTransform boxPose(btQuaternion(btVector3(1, 2, 3).normalized(), 0.7f), btVector3(5, -1, 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        btSphereShape sphere(c.radius);
        btBoxShape box(c.half);
        box.setMargin(c.margin);
        const btTransform spherePose(btQuaternion(btVector3(0, 1, 0), 0.3f), boxPose(c.sphereAt));
        for (const bool sphereFirst : {true, false}) {
            SCOPED_TRACE(sphereFirst ? "sphere first" : "box first");
            const GeneralResult general = sphereFirst ? General(sphere, spherePose, box, boxPose)
                                                      : General(box, boxPose, sphere, spherePose);
            ASSERT_TRUE(general.found);
            const auto ours = SphereBoxTriggerAlgorithm::Between(sphere, spherePose, box, boxPose, sphereFirst);
            EXPECT_NEAR(ours.distance, general.distance, 2e-3f);
            EXPECT_GT(ours.normalOnB.dot(general.normalOnB), 0.999f);
            EXPECT_LT((ours.pointOnB - general.pointOnB).length(), 5e-3f);
        }
    }
}

// Counts its object's trigger reports.
class TriggerSteps final : public Behaviour {
    ENGINE_COMPONENT(TriggerSteps)
public:
    int enter = 0, stay = 0, exit = 0;
    void OnTriggerEnter(Collider&) override { ++enter; }
    void OnTriggerStay(Collider&) override { ++stay; }
    void OnTriggerExit(Collider&) override { ++exit; }
};

// How far a sphere's surface is from a box rounded by its margin, the sphere's centre given in the
// box's frame. A point counts as touching within the contact slop.
float Gap(const Vector3& centre, const Vector3& half, float margin, float radius) {
    const Vector3 outside(std::max(std::abs(centre.x) - (half.x - margin), 0.0f),
                          std::max(std::abs(centre.y) - (half.y - margin), 0.0f),
                          std::max(std::abs(centre.z) - (half.z - margin), 0.0f));
    return outside.magnitude() - margin - radius;
}

constexpr float kTouching = 0.01f;

TEST(SphereBoxTriggerAlgorithm, TriggersEnterStayAndExitOnTheStepsTheShapesTouch) {
    // A 1 m box (margin 0.04) and a sphere of radius 2 close in along a line through their centres and part
    // the way they came, stopping at gaps either side of touching: 0.02 apart (no), 0.005 (yes), then the
    // box wholly inside the sphere. Along a diagonal the box's rounded edge is what the sphere meets: 2.71
    // is touching for a sharp box, not for this one. (A pair that passes right through keeps touching
    // until their bounds part: the manifold keeps its points from the far side, which grow deeper.)
    struct Case {
        const char* name;
        bool sphereIsTrigger;
        bool sphereMoves;
        Vector3 direction;
        float boxTurn;  // degrees about y
        std::vector<float> along;
    };
    const std::vector<float> faceOn = {3.0f, 2.52f, 2.505f, 1.2f, 2.505f, 2.52f, 3.0f};
    const std::vector<float> edgeOn = {3.0f, 2.71f, 2.6955f, 1.0f, 2.6955f, 2.71f, 3.0f};
    const Vector3 diagonal = Vector3(1, 0, 1).normalized();
    const Case cases[] = {
        {"box body through a trigger sphere", true, false, {1, 0, 0}, 0, faceOn},
        {"trigger sphere past a box body", true, true, {0, 0, 1}, 0, faceOn},
        {"box body past a trigger sphere's edge", true, false, diagonal, 0, edgeOn},
        {"turned box body past a trigger sphere's edge", true, false, {1, 0, 0}, 45, edgeOn},
        {"sphere body through a trigger box", false, true, {1, 0, 0}, 0, faceOn},
        {"sphere body past a trigger box's edge", false, true, diagonal, 0, edgeOn},
    };
    const Vector3 half(0.5f, 0.5f, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        const Ref<GameObject> ball = GameObject::Create("Ball");
        const Ref<SphereCollider> sphere = ball->AddComponent<SphereCollider>();
        sphere->radius = 2.0f;
        sphere->isTrigger = c.sphereIsTrigger;
        const Ref<GameObject> block = GameObject::Create("Block");
        block->transform().SetRotation(Quaternion::Euler(0, c.boxTurn, 0));
        const Ref<BoxCollider> box = block->AddComponent<BoxCollider>();
        box->isTrigger = !c.sphereIsTrigger;
        // The solid side is a body moved by its transform.
        const Ref<GameObject> solid = c.sphereIsTrigger ? block : ball;
        solid->AddComponent<Rigidbody>()->isKinematic = true;
        const Ref<GameObject> trigger = c.sphereIsTrigger ? ball : block;
        const Ref<TriggerSteps> heard = trigger->AddComponent<TriggerSteps>();
        const Ref<GameObject> mover = c.sphereMoves ? ball : block;

        bool wasTouching = false;
        for (const float at : c.along) {
            SCOPED_TRACE("at " + std::to_string(at));
            mover->transform().SetPosition(c.direction * (c.sphereMoves ? at : -at));
            const Vector3 centre = Quaternion::Inverse(block->transform().rotation()) *
                                   (ball->transform().position() - block->transform().position());
            const bool touching = Gap(centre, half, 0.04f, sphere->radius) <= kTouching;
            const int enter = heard->enter, stay = heard->stay, exit = heard->exit;
            scene.engine.Step();
            EXPECT_EQ(heard->enter - enter, touching && !wasTouching ? 1 : 0);
            EXPECT_EQ(heard->stay - stay, touching && wasTouching ? 1 : 0);
            EXPECT_EQ(heard->exit - exit, !touching && wasTouching ? 1 : 0);
            wasTouching = touching;
        }
        EXPECT_EQ(heard->enter, 1);
        EXPECT_EQ(heard->exit, 1);
    }
}

}  // namespace
}  // namespace engine::physics::test
