/*
 * Checks the camera's projection maths, its view frustum, and how cameras are chosen and ordered.
 * The maths tests send points from world to screen and back, or compare them with positions worked
 * out by hand for an 800 by 600 screen. Screen coordinates start at the bottom left, and z carries
 * the distance ahead of the camera. The last two tests build their own engine, because the main
 * camera and the drawing order depend on which cameras are enabled in it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"

namespace engine::render {
namespace {

// Places a camera off the origin and turned on two axes, so tests that keep this pose also
// exercise the view transform. Tests that need simple numbers move it back to the origin first.
// The engine is declared before the camera reference and so outlives it.
class CameraMaths : public ::testing::Test {
protected:
    CameraMaths() {
        Screen::SetSize(800, 600);
        Ref<GameObject> object = GameObject::Create("Camera");
        camera = object->AddComponent<Camera>();
        object->transform().SetPosition({1, 2, -10});
        object->transform().SetRotation(Quaternion::Euler(10, 20, 0));
    }

    Engine engine;
    Ref<Camera> camera;
};

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraMaths, ScreenOriginIsBottomLeftAndZIsTheDistanceAhead) {
    camera->transform().SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    for (const bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        camera->orthographic = ortho;
        // A point straight ahead lands in the middle of the screen, 400 by 300, and keeps its
        // distance of 10 as z in both projections.
        ExpectNear(camera->WorldToScreenPoint({0, 0, 10}), {400, 300, 10}, 1e-3f);
        const Vector3 rightUp = camera->WorldToScreenPoint({1, 1, 10});
        EXPECT_GT(rightUp.x, 400.0f);
        EXPECT_GT(rightUp.y, 300.0f);
    }
    // An orthographic camera shows orthographicSize above and below its axis.
    camera->orthographicSize = 4.0f;
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 4, 3}).y, 600.0f, 1e-3f);
    EXPECT_NEAR(camera->WorldToScreenPoint({4.0f * 800 / 600, 0, 3}).x, 800.0f, 1e-2f);
}

TEST_F(CameraMaths, ScreenAndWorldPointsRoundTrip) {
    const Vector3 points[] = {{0, 0, 5}, {3, -2, 20}, {-7, 4, 80}, {1, 2, 0.5f}};
    for (const bool ortho : {false, true}) {
        camera->orthographic = ortho;
        for (const Vector3& local : points) {
            const Vector3 world = camera->transform().TransformPoint(local);
            const Vector3 screen = camera->WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, local.z, 1e-3f);
            // The allowance grows with distance, because a small error in screen position covers
            // more world space further away: 0.002 at depth 0.5, but 0.161 at depth 80.
            ExpectNear(camera->ScreenToWorldPoint(screen), world, 2e-3f * local.z + 1e-3f);
            // The ray through the point's pixel passes through the point.
            const Ray ray = camera->ScreenPointToRay(screen);
            // The dot product is the distance along the ray to the spot nearest the point, which
            // holds because the direction has unit length. If the ray misses the point, the two
            // positions differ.
            const Vector3 onRay = ray.GetPoint(Vector3::Dot(world - ray.origin, ray.direction));
            ExpectNear(onRay, world, 2e-3f * local.z + 1e-3f);
        }
    }
}

TEST_F(CameraMaths, RayStartsOnTheNearPlaneAlongTheView) {
    camera->transform().SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    const Ray centre = camera->ScreenPointToRay({400, 300, 0});
    ExpectNear(centre.origin, {0, 0, camera->nearClipPlane}, 1e-4f);
    ExpectNear(centre.direction, Vector3::forward(), 1e-5f);
    // Pixel (0, 600) is the top left corner, so the ray must lean left and up.
    const Ray corner = camera->ScreenPointToRay({0, 600, 0});
    EXPECT_LT(corner.direction.x, 0.0f);
    EXPECT_GT(corner.direction.y, 0.0f);
    // Half the vertical field of view up to the top edge.
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), camera->ScreenPointToRay({400, 600, 0}).direction), 30.0f, 0.01f);
}

TEST_F(CameraMaths, TargetTextureAndRectSetThePixelSize) {
    camera->targetTexture = std::make_shared<RenderTexture>(256, 128);
    EXPECT_EQ(camera->pixelWidth(), 256);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    // Without a texture the size comes from the screen again. The rect is a fraction of it: the
    // right half of 800 pixels starts at 400 and is 400 wide.
    camera->targetTexture = nullptr;
    camera->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);
    EXPECT_EQ(camera->pixelWidth(), 400);
    EXPECT_EQ(camera->pixelRect().x, 400.0f);
}

TEST_F(CameraMaths, FrustumTestKeepsWhatIsInView) {
    camera->transform().SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    camera->farClipPlane = 100.0f;
    struct Case {
        const char* name;
        Bounds box;
        bool ortho;
        bool inside;
    };
    // Bounds take a centre and a full size, and a box that is partly in view counts as inside. At
    // depth 10 the perspective view reaches about 7.7 units to the left, so the box from -8 to -6
    // straddles the edge. The two orthographic boxes start at heights 5.5 and 4.1, so the top edge
    // must lie between those.
    const Case cases[] = {
        {"ahead", Bounds({0, 0, 10}, {1, 1, 1}), false, true},
        {"behind", Bounds({0, 0, -10}, {1, 1, 1}), false, false},
        {"beyond the far plane", Bounds({0, 0, 120}, {1, 1, 1}), false, false},
        {"across the far plane", Bounds({0, 0, 100}, {4, 4, 4}), false, true},
        {"far to the left", Bounds({-50, 0, 10}, {1, 1, 1}), false, false},
        {"straddling the left edge", Bounds({-7, 0, 10}, {2, 2, 2}), false, true},
        {"orthographic: just outside the top", Bounds({0, 6, 10}, {1, 1, 1}), true, false},
        {"orthographic: inside far off axis of a perspective view", Bounds({0, 4.6f, 1}, {1, 1, 1}), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->orthographic = c.ortho;
        const auto planes = GeometryUtility::CalculateFrustumPlanes(*camera);
        EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, c.box), c.inside);
    }
    // The planes face inwards: the camera's axis is in front of all but the near plane.
    const auto planes = GeometryUtility::CalculateFrustumPlanes(*camera);
    for (const Plane& plane : planes) {
        EXPECT_GT(plane.GetDistanceToPoint({0, 0, 50}), 0.0f);
    }
    // Index 4 is the near plane. The camera sits behind it by the near distance, which gives a
    // negative value.
    EXPECT_NEAR(planes[4].GetDistanceToPoint(Vector3::zero()), -camera->nearClipPlane, 1e-4f);
}

TEST(Camera, MainIsTheTaggedCameraOrElseTheFirstEnabled) {
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    const Ref<Camera> first = GameObject::Create("First")->AddComponent<Camera>();
    const Ref<GameObject> taggedObject = GameObject::Create("Tagged");
    taggedObject->SetTag("MainCamera");
    const Ref<Camera> tagged = taggedObject->AddComponent<Camera>();
    // The tagged camera wins although the other one was enabled earlier.
    EXPECT_EQ(Camera::main(), tagged);
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    // Deactivating the object takes its camera out of the choice, so the untagged one takes over.
    // Once that is disabled too, main is null again.
    taggedObject->SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Camera, DrawingOrderFollowsDepthThenEnabling) {
    Engine engine;
    const Ref<Camera> game = GameObject::Create("Game")->AddComponent<Camera>();
    const Ref<Camera> shop = GameObject::Create("Shop")->AddComponent<Camera>();
    const Ref<Camera> sky = GameObject::Create("Sky")->AddComponent<Camera>();
    shop->depth = -2.0f;
    // Equals the depth that game has by default, so these two tie and the one enabled first is
    // drawn first. Shop, at -2, comes before both although it was enabled between them.
    sky->depth = 0.0f;
    auto order = RenderModule::Instance().SortedCameras();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], shop.Get());
    EXPECT_EQ(order[1], game.Get());
    EXPECT_EQ(order[2], sky.Get());
    shop->depth = 2.0f;
    // Asked for again after the depth changed; the new order must put shop last.
    order = RenderModule::Instance().SortedCameras();
    EXPECT_EQ(order.back(), shop.Get());
}

}  // namespace
}  // namespace engine::render
