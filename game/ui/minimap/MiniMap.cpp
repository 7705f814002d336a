/*
 * Runs a map camera above a textured plane that it builds itself. Awake registers the first map
 * and creates the plane; from then on Update either follows Target or, in full screen, hands over
 * to FullMapControl for scrolling and zooming, and ChangeMapSize switches between the two.
 * LocateUserMark and MarkOnClick share CastDown, which casts a ray downward from the camera.
 * Drawing and picking use the same culling mask, so whatever should be seen or clicked has to be
 * on the map layer.
 */
#include "game/ui/minimap/MiniMap.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/LayerMask.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "game/core/controls/Controls.h"
#include "game/ui/minimap/MarkButton.h"
#include "game/ui/minimap/MarkForMiniMap.h"

namespace Game::MiniMap {

using engine::Ref;
using engine::Vector3;

Ref<MiniMap> MiniMap::instance;
// -1 means not looked up yet; the result is cached for later maps until the statics are reset.
int MiniMap::mapLayer = -1;
const engine::StaticResetRegistrar MiniMap::s_reset{&MiniMap::ResetStatics};

namespace {

// The rotation about the vertical axis, in degrees.
float Heading(const engine::Transform& transform) {
    return transform.eulerAngles().y;
}

}  // namespace

void MiniMap::ResetStatics() {
    instance = nullptr;
    mapLayer = -1;
}

MiniMap& MiniMap::Instance() {
    if (!instance)
        throw std::runtime_error("MiniMap is not initialized");
    return *instance;
}

// mapPlane is left out on purpose of ownership: each map creates its own plane in Awake and
// destroys it in OnDestroy.
MiniMap::MiniMap(const MiniMap& other)
    : Behaviour(other),
      Target(other.Target),
      firstTarget(other.firstTarget),
      GameCamera(other.GameCamera),
      MiniMapCamera(other.MiniMapCamera),
      WorldSpace(other.WorldSpace),
      PlayerIcon(other.PlayerIcon),
      VisibleAreaImage(other.VisibleAreaImage),
      MapPlaneShader(other.MapPlaneShader),
      MapTexture(other.MapTexture),
      MiniMapOrthographicSize(other.MiniMapOrthographicSize),
      FullMapOrthographicSize(other.FullMapOrthographicSize),
      ScrollSpeed(other.ScrollSpeed),
      ZoomSpeed(other.ZoomSpeed),
      MinOrthographicSize(other.MinOrthographicSize),
      UserMark(other.UserMark),
      PlayerMark(other.PlayerMark),
      IsFullScreen(other.IsFullScreen),
      tintColor(other.tintColor),
      specularColor(other.specularColor),
      emessiveColor(other.emessiveColor) {}

void MiniMap::Awake() {
    if (mapLayer == -1) {
        // Marks put their sprites on MMLayer, so the layer found by name has to be that same one
        // for the camera to draw them.
        mapLayer = engine::LayerMask::NameToLayer(MiniMapLayerName);
        // A layer table without the name still keeps the map apart on the marks' layer.
        if (mapLayer < 0)
            mapLayer = MarkForMiniMap::MMLayer;
    }
    // A second live map does not take over.
    if (!instance)
        instance = Ref<MiniMap>(this);
    if (MiniMapCamera)
        MiniMapCamera->orthographicSize = MiniMapOrthographicSize;
    if (PlayerMark)
        PlayerMark->SetActive(false);
    CreateMapPlane();
}

void MiniMap::OnDestroy() {
    // The plane has no parent, so it does not go away with the map's object.
    if (mapPlane)
        Destroy(Ref<engine::Object>(mapPlane));
    if (instance == Ref<MiniMap>(this))
        instance = nullptr;
}

void MiniMap::CreateMapPlane() {
    // A mask with one bit set, so layer 21 gives 1 << 21 and the camera draws that layer alone.
    if (MiniMapCamera)
        MiniMapCamera->cullingMask = 1 << mapLayer;
    mapPlane = engine::render::PrimitiveMesh::CreatePrimitive(engine::render::PrimitiveType::Plane);
    mapPlane->SetName("MiniMapPlane");
    mapPlane->transform().SetRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    // A rectangle of 2000 by 1500 gives scales of 200 and 150. Without WorldSpace both sides are 0
    // and the plane has no extent.
    const float width = WorldSpace ? WorldSpace->width() : 0.0f;
    const float height = WorldSpace ? WorldSpace->height() : 0.0f;
    // The plane has no parent: the rectangle's local position is the plane's world position.
    if (WorldSpace)
        mapPlane->transform().SetPosition(WorldSpace->transform().localPosition());
    // The primitive plane is 10 by 10 units.
    mapPlane->transform().SetLocalScale(Vector3(width / 10.0f, 1.0f, height / 10.0f));
    mapPlane->SetLayer(mapLayer);
    // What a press on the full map finds; a trigger, so that nothing falling this far collides with it.
    const Ref<engine::physics::BoxCollider> pickArea = mapPlane->AddComponent<engine::physics::BoxCollider>();
    // Given in the plane's unscaled units, so the plane's scale stretches the box over the whole
    // map.
    pickArea->size = Vector3(10.0f, 0.01f, 10.0f);
    pickArea->isTrigger = true;
    const auto material = MapPlaneShader ? std::make_shared<engine::render::Material>(MapPlaneShader)
                                         : std::make_shared<engine::render::Material>();
    material->SetMainTexture(MapTexture);
    material->SetColor(tintColor);
    material->SetColor(ShaderSpecularColorPropertyName, specularColor);
    material->SetColor(ShaderEmissionPropertyName, emessiveColor);
    mapPlane->GetComponent<engine::render::MeshRenderer>()->SetSharedMaterial(material);
}

void MiniMap::SetTarget(const Ref<engine::Transform>& target) {
    Target = target;
}

// SetTarget leaves firstTarget alone, which is what makes this return possible.
void MiniMap::ResetTarget() {
    Target = firstTarget;
}

void MiniMap::Update() {
    // Without a target the full map cannot be scrolled or zoomed either.
    if (!Target)
        return;
    if (IsFullScreen) {
        FullMapControl();
        return;
    }
    const Vector3 position = Target->position();
    transform().SetPosition(Vector3(position.x, 0.0f, position.z));
    // A heading about the vertical axis becomes a z rotation of the opposite sign: 90 degrees
    // turns the icon to -90.
    if (PlayerIcon)
        PlayerIcon->SetEulerAngles(Vector3(0.0f, 0.0f, -Heading(*Target)));
    if (VisibleAreaImage && GameCamera)
        VisibleAreaImage->SetEulerAngles(Vector3(0.0f, 0.0f, -Heading(*GameCamera)));
}

void MiniMap::FullMapControl() {
    if (!MiniMapCamera)
        return;
    using GlobalComponent::Controls;
    const float h = Controls::GetAxis(HorizontalScrollAxis);
    const float v = Controls::GetAxis(VerticalScrollAxis);
    const float z = Controls::GetAxis(ZoomAxis);
    const float size = MiniMapCamera->orthographicSize;
    const Vector3 position = transform().position();
    // The step grows with the camera size, so a scroll covers the same share of the view at every
    // zoom. An axis value of 0.5, a ScrollSpeed of 0.01 and a size of 400 move the map by -2.
    const Vector3 scrolled = position + Vector3(-h, 0.0f, -v) * (ScrollSpeed * size);

    const float dz = z * ZoomSpeed;
    // The largest camera size: a world 2000 wide with a border of 100 gives 1100.
    const float limit = (WorldSpace ? WorldSpace->width() : 0.0f) / 2.0f + AdditionalBorderSize;
    // Bounds that cross (a world narrower than the zoom-in limit) pin the size to the border.
    const float newSize = std::min(std::max(size + dz, MinOrthographicSize), limit);

    const Vector3 centre = WorldSpace ? WorldSpace->transform().position() : Vector3::zero();
    const Vector3 fromCentre(scrolled.x - centre.x, 0.0f, scrolled.z - centre.z);
    // The view's centre may lie at most limit - newSize from the world's centre: 1100 and 400
    // allow 700. Using the new size means that zooming out tightens the bound in the same frame.
    if (fromCentre.magnitude() > limit - newSize) {
        // Past the border: stay, and when zooming out pull toward the centre.
        if (dz > 0.0f && newSize != limit) {
            // Starts from the old position, so the scroll is dropped. The step is dz, as much as
            // an unclamped zoom takes off the allowed distance, and MoveTowards does not overshoot
            // the centre.
            const Vector3 toward = Vector3::MoveTowards(position, Vector3(centre.x, 0.0f, centre.z), dz);
            transform().SetPosition(toward);
        }
    } else {
        transform().SetPosition(Vector3(scrolled.x, 0.0f, scrolled.z));
    }
    // Applied even when the scroll was refused, so zooming still works at the border.
    MiniMapCamera->orthographicSize = newSize;
}

void MiniMap::ChangeMapSize(bool fullScreen) {
    // Marks read this flag too: it hides their arrows and enlarges their icons. The map's position
    // is not changed here; back in small mode, the next Update moves it to the target again.
    IsFullScreen = fullScreen;
    // Each switch sets the size anew, so a zoom made on the full map is not kept.
    if (MiniMapCamera)
        MiniMapCamera->orthographicSize = fullScreen ? FullMapOrthographicSize : MiniMapOrthographicSize;
    if (fullScreen && PlayerMark && Target) {
        PlayerMark->transform().SetPosition(Target->position());
        if (const Ref<MarkForMiniMap> mark = PlayerMark->GetComponent<MarkForMiniMap>())
            mark->RotateIcon(Target->eulerAngles());
    }
    if (PlayerMark)
        PlayerMark->SetActive(fullScreen);
}

bool MiniMap::CastDown(const Vector3& offset, engine::physics::RaycastHit& hit) const {
    if (!MiniMapCamera)
        return false;
    const Vector3 origin = MiniMapCamera->transform().position() + offset;
    // Triggers have to be included because the plane's pick area is one. The ray reaches as far as
    // the camera sees and returns the nearest hit.
    return engine::physics::Physics::Raycast(origin, Vector3::down(), hit, MiniMapCamera->farClipPlane,
                                             MiniMapCamera->cullingMask,
                                             engine::physics::QueryTriggerInteraction::Collide);
}

void MiniMap::LocateUserMark(const Vector3& offset) {
    engine::physics::RaycastHit hit;
    // A press that hits nothing leaves the mark where it was, shown or hidden.
    if (!UserMark || !CastDown(offset, hit))
        return;
    // Moved before it is activated, so it does not appear at its old place first.
    UserMark->transform().SetPosition(hit.point);
    UserMark->SetActive(true);
}

void MiniMap::MarkOnClick(const Vector3& offset) {
    engine::physics::RaycastHit hit;
    if (!CastDown(offset, hit) || !hit.collider)
        return;
    // A press on the bare plane hits a collider without a MarkButton and does nothing.
    if (const Ref<MarkButton> button = hit.collider->gameObject().GetComponent<MarkButton>())
        button->OnMarkClick();
}

}  // namespace Game::MiniMap
