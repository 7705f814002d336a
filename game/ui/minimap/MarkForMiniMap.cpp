/*
 * Draws a world object's map icon and its edge arrow as separate sprite objects. Start finds the
 * map and creates the icon, Update moves and scales it, and a routine started in OnEnable switches
 * between icon and arrow late in each frame. Hiding sets the alpha to zero and clears isDrawing,
 * which stops the position updates but keeps the sprites.
 */
#include "game/ui/minimap/MarkForMiniMap.h"

#include "engine/core/Quaternion.h"
#include "game/ui/minimap/MiniMap.h"

namespace Game::MiniMap {

using engine::Ref;
using engine::Vector3;

MarkForMiniMap::MarkForMiniMap(const MarkForMiniMap& other)
    : Behaviour(other),
      IconImage(other.IconImage),
      ArrowImage(other.ArrowImage),
      RotateArrow(other.RotateArrow),
      FullMapArrow(other.FullMapArrow),
      NotFullMapVisibleRange(other.NotFullMapVisibleRange),
      Color(other.Color),
      IconScale(other.IconScale),
      ArrowScale(other.ArrowScale),
      SortLayer(other.SortLayer) {}

void MarkForMiniMap::Start() {
    SetUpMark();
}

void MarkForMiniMap::SetUpMark() {
    // Throws when no map is registered, so a map must be awake before the first mark is set up.
    // Running this twice is harmless to the icon, as DrawIcon keeps an existing one.
    miniMap = Ref<MiniMap>(&MiniMap::Instance());
    parent = miniMap->WorldSpace ? Ref<engine::Transform>(miniMap->WorldSpace->transform()) : nullptr;
    // Kept when the map goes full screen.
    visibleRange = miniMap->MiniMapOrthographicSize - MarkVisibleOffset;
    // The extra 1 keeps an icon with SortLayer 0 above its parent's height; a parent at height 0
    // and SortLayer 2 give 3.
    iconY = SortLayer + (parent ? parent->position().y : 0.0f) + 1.0f;
    DrawIcon();
}

Vector3 MarkForMiniMap::MarkPoint() const {
    const Vector3 position = transform().position();
    return Vector3(position.x, iconY, position.z);
}

Ref<engine::GameObject> MarkForMiniMap::CreateSprite(const char* name, const Vector3& eulerAngles,
                                                     float scale,
                                                     const std::shared_ptr<engine::render::Sprite>& sprite,
                                                     Ref<engine::render::SpriteRenderer>& renderer) const {
    const Ref<engine::GameObject> object = engine::GameObject::Create(name);
    object->transform().SetParent(parent, true);
    object->transform().SetPositionAndRotation(MarkPoint(), engine::Quaternion::Euler(eulerAngles));
    object->transform().SetLocalScale(Vector3::one() * scale);
    object->SetLayer(MMLayer);
    renderer = object->AddComponent<engine::render::SpriteRenderer>(sprite);
    renderer->color = Color;
    return object;
}

void MarkForMiniMap::DrawIcon() {
    if (icon)
        return;
    icon = CreateSprite("MapIcon", Vector3(90.0f, 0.0f, 0.0f), IconScale, IconImage, iconRenderer);
    // The mark may have been hidden before it had a renderer; hiding it again applies the zero
    // alpha to the new one.
    if (hiddenByCaller)
        HideIcon();
    else
        isDrawing = true;
}

void MarkForMiniMap::Update() {
    if (!icon)
        return;
    if (isDrawing)
        icon->transform().SetPosition(MarkPoint());
    float scale = IconScale;
    // Icons grow as the full map zooms out: an IconScale of 20 and a camera size of 400 give 20 +
    // 400 / 8 = 70.
    if (miniMap && miniMap->IsFullScreen && miniMap->MiniMapCamera)
        scale += miniMap->MiniMapCamera->orthographicSize / ScaleCounterReduction;
    icon->transform().SetLocalScale(Vector3::one() * scale);
}

engine::Routine MarkForMiniMap::ArrowRoutine() {
    while (true) {
        co_await engine::WaitForEndOfFrame{};
        UpdateArrow();
    }
}

void MarkForMiniMap::UpdateArrow() {
    if (!miniMap)
        return;
    target = miniMap->Target;
    if (!target)
        return;
    // Both points use iconY, so the distance is horizontal and height differences do not count.
    const Vector3 t(target->position().x, iconY, target->position().z);
    const Vector3 m = MarkPoint();
    const float d = Vector3::Distance(t, m);
    // With a visibleRange of 47 and a mark 100 units away, the arrow sits 47 units from the target
    // toward the mark. Without FullMapArrow and with NotFullMapVisibleRange at 80, the same mark
    // shows no arrow.
    const bool hidden =
        d <= visibleRange || miniMap->IsFullScreen || (!FullMapArrow && d >= NotFullMapVisibleRange);
    DrawArrow(hidden ? m : t + (m - t).normalized() * visibleRange, !hidden);
}

void MarkForMiniMap::DrawArrow(const Vector3& position, bool show) {
    if (!isDrawing)
        return;
    if (!arrow)
        arrow = CreateSprite("ArrowIcon", Vector3(-90.0f, 0.0f, 0.0f), ArrowScale, ArrowImage, arrowRenderer);
    if (show) {
        arrow->transform().SetPosition(Vector3(position.x, iconY, position.z));
        // LookAt gives the heading toward the mark; the x angle is then forced to 90 so that the
        // sprite lies flat on the map.
        if (RotateArrow)
            arrow->transform().LookAt(MarkPoint());
        const Vector3 angles = arrow->transform().eulerAngles();
        arrow->transform().SetEulerAngles(Vector3(90.0f, angles.y, angles.z));
    }
    arrow->SetActive(show);
    if (icon)
        icon->SetActive(!show);
}

void MarkForMiniMap::SetAlpha(float alpha) const {
    const engine::Color color(Color.r, Color.g, Color.b, alpha);
    if (iconRenderer)
        iconRenderer->color = color;
    if (arrowRenderer)
        arrowRenderer->color = color;
}

void MarkForMiniMap::ShowIcon() {
    isDrawing = true;
    hiddenByCaller = false;
    SetAlpha(1.0f);
}

void MarkForMiniMap::HideIcon() {
    isDrawing = false;
    hiddenByCaller = true;
    SetAlpha(0.0f);
}

void MarkForMiniMap::RotateIcon(const Vector3& angles) {
    // ChangeMapSize calls this before it activates the player's mark, so Start may not have run
    // yet and the icon is made on demand.
    if (!icon)
        SetUpMark();
    icon->transform().SetLocalEulerAngles(Vector3(0.0f, 180.0f, angles.y));
}

void MarkForMiniMap::OnEnable() {
    if (ArrowImage)
        StartRoutine(ArrowRoutine());
    // Clears hiddenByCaller as well, so a caller that wants the mark hidden has to call HideIcon
    // after each enabling.
    ShowIcon();
}

void MarkForMiniMap::OnDisable() {
    // The icon is not a child of this object and would stay visible when only the owner is
    // disabled.
    HideIcon();
    StopAllRoutines();
}

// Neither sprite is parented to this object, so both have to be destroyed explicitly.
void MarkForMiniMap::OnDestroy() {
    // The arrow goes too: left behind it would point at a mark that is no longer there.
    if (icon)
        Destroy(Ref<engine::Object>(icon));
    if (arrow)
        Destroy(Ref<engine::Object>(arrow));
}

}  // namespace Game::MiniMap
