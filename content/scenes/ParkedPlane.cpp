/*
 * Builds a plane out of coloured boxes, with a turning propeller and a looping engine sound. The
 * airframe is a set of fixed boxes, while the blades hang on a separate hub object, which is what
 * the rotating component is given. The plane object is positioned first, and everything after it
 * is placed in world coordinates from the same constant.
 */
#include "content/scenes/ParkedPlane.h"

#include <memory>

#include "content/scenes/SceneParts.h"
#include "content/settings/Layers.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "game/weapons/ambient/PlaneBlades.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

const Color kPaint(0.85f, 0.82f, 0.7f, 1.0f);
const Color kTrim(0.6f, 0.15f, 0.12f, 1.0f);
const Color kDark(0.15f, 0.15f, 0.16f, 1.0f);

// Offsets from the plane's position, nose to +X.
void AddAirframe(const Ref<engine::Transform>& plane) {
    const Vector3 at = kParkedPlanePosition;
    // The boxes are sized to meet: the gear and the skid reach from 0 to 0.5, where the fuselage's
    // underside begins (1.1 - 0.6), and the fin starts at 1.55, on top of the tailplane.
    const struct {
        const char* name;
        Vector3 centre;
        Vector3 size;
        Color color;
    } parts[] = {
        {"Fuselage", {0.0f, 1.1f, 0.0f}, {6.0f, 1.2f, 1.2f}, kPaint},
        {"Cowling", {3.15f, 1.1f, 0.0f}, {0.3f, 0.9f, 0.9f}, kTrim},
        {"Wing", {1.0f, 1.45f, 0.0f}, {1.6f, 0.12f, 9.0f}, kPaint},
        {"Tailplane", {-2.6f, 1.5f, 0.0f}, {0.8f, 0.1f, 3.0f}, kPaint},
        {"Fin", {-2.6f, 2.2f, 0.0f}, {0.9f, 1.3f, 0.1f}, kTrim},
        {"Left Gear", {1.3f, 0.25f, -1.2f}, {0.3f, 0.5f, 0.3f}, kDark},
        {"Right Gear", {1.3f, 0.25f, 1.2f}, {0.3f, 0.5f, 0.3f}, kDark},
        {"Tail Skid", {-2.7f, 0.25f, 0.0f}, {0.2f, 0.5f, 0.2f}, kDark},
    };
    for (const auto& part : parts) {
        // The offset is added to the plane's position by hand, without any rotation, so turning
        // the plane means turning it after its parts are attached.
        parts::AddBox(part.name, plane, at + part.centre, part.size, part.color)->SetLayer(layers::SimpleStaticObject);
    }
}

// A blade without a collider: it turns, and a static collider must not move.
void AddBlade(const Ref<engine::Transform>& hub, const char* name, const Vector3& size) {
    const Ref<GameObject> blade = GameObject::Create(name, hub);
    // The cube mesh has sides of 1, so the scale is the blade's size in metres. The local position
    // is left alone, which centres the blade on the hub.
    blade->transform().SetLocalScale(size);
    blade->AddComponent<engine::render::MeshFilter>(
        engine::render::PrimitiveMesh::Get(engine::render::PrimitiveType::Cube));
    // Each blade gets a material of its own, so recolouring one does not touch the other.
    const auto material = std::make_shared<engine::render::Material>("Diffuse");
    material->SetColor(kDark);
    blade->AddComponent<engine::render::MeshRenderer>(material);
}

}  // namespace

void AddParkedPlane() {
    const Ref<GameObject> plane = GameObject::Create("Parked Plane");
    plane->transform().SetPosition(kParkedPlanePosition);
    const Ref<engine::Transform> frame = engine::MakeRef(plane->transform());
    AddAirframe(frame);
    const Ref<GameObject> propeller = GameObject::Create("Propeller", frame);
    // Just ahead of the cowling, whose front is at 3.15 + 0.15 = 3.3: the blades, 0.06 thick,
    // begin at 3.37 and turn clear of it.
    propeller->transform().SetPosition(kParkedPlanePosition + Vector3(3.4f, 1.1f, 0.0f));
    const Ref<engine::Transform> hub = engine::MakeRef(propeller->transform());
    // The two blades are the same bar, 2 m long, once along Y and once along Z, and together they
    // form a cross in the plane across the nose.
    AddBlade(hub, "Blade Up", Vector3(0.06f, 2.0f, 0.18f));
    AddBlade(hub, "Blade Across", Vector3(0.06f, 0.18f, 2.0f));

    const auto engineSound = plane->AddComponent<engine::audio::AudioSource>();
    engineSound->SetClip(engine::audio::ClipLibrary::Get("plane_propeller"));
    engineSound->loop = true;
    // Fully positional sound: at full volume within 4 m, then falling in a straight line to
    // silence at 60 m, so about half is left at 32 m.
    engineSound->spatialBlend = 1.0f;
    engineSound->minDistance = 4.0f;
    engineSound->maxDistance = 60.0f;
    engineSound->rolloffMode = engine::audio::AudioRolloffMode::Linear;
    const auto blades = plane->AddComponent<PlaneBlades>();
    // The hub is listed rather than the blades, so both turn together about its centre.
    blades->Blades.push_back(propeller);
    blades->BladesRotateSpeed = kParkedPlanePropellerSpeed;
}

}  // namespace content
