#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Game::MiniMap {

class MiniMap;

// Shows its object on the minimap: a flat icon above the map plane at the object's position, and, while
// the object lies beyond the small map's radius, an arrow at the edge of the map pointing at it.
class MarkForMiniMap : public engine::Behaviour {
    ENGINE_COMPONENT(MarkForMiniMap)

public:
    // The layer named "MiniMap".
    static constexpr int MMLayer = 21;
    static constexpr float MarkVisibleOffset = 13.0f;
    static constexpr float ScaleCounterReduction = 8.0f;

    MarkForMiniMap() = default;
    // Designer values; the icon and the arrow are the new mark's own.
    MarkForMiniMap(const MarkForMiniMap& other);

    std::shared_ptr<engine::render::Sprite> IconImage;
    // Without one the mark never shows an arrow.
    std::shared_ptr<engine::render::Sprite> ArrowImage;
    bool RotateArrow = true;
    bool FullMapArrow = true;
    // Without FullMapArrow: the distance from which the arrow is no longer shown.
    float NotFullMapVisibleRange = 0.0f;
    engine::Color Color = engine::Color::white();
    float IconScale = 20.0f;
    float ArrowScale = 90.0f;
    // Extra height above the plane, which orders overlapping icons.
    float SortLayer = 0.0f;

    void ShowIcon();
    void HideIcon();
    // Turns the icon to a heading (its y angle).
    void RotateIcon(const engine::Vector3& angles);
    virtual void DrawIcon();
    // A tap on the mark on the full map; the base does nothing.
    virtual void MarckOnClick() {}

    bool drawing() const { return isDrawing; }
    const engine::Ref<engine::GameObject>& Icon() const { return icon; }
    const engine::Ref<engine::GameObject>& Arrow() const { return arrow; }

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The point on the map plane's height under the owner.
    engine::Vector3 MarkPoint() const;
    void SetUpMark();

    engine::Ref<engine::GameObject> icon;
    engine::Ref<engine::render::SpriteRenderer> iconRenderer;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::render::SpriteRenderer> arrowRenderer;
    bool isDrawing = false;
    // Hidden by a caller (a quest's mark waiting for its quest); the icon drawn at set-up stays hidden.
    bool hiddenByCaller = false;
    float iconY = 0.0f;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> parent;
    float visibleRange = 0.0f;
    engine::Ref<MiniMap> miniMap;

private:
    engine::Routine ArrowRoutine();
    void UpdateArrow();
    void DrawArrow(const engine::Vector3& position, bool show);
    void SetAlpha(float alpha) const;
    engine::Ref<engine::GameObject> CreateSprite(const char* name, const engine::Vector3& eulerAngles,
                                                 float scale,
                                                 const std::shared_ptr<engine::render::Sprite>& sprite,
                                                 engine::Ref<engine::render::SpriteRenderer>& renderer) const;
};

}  // namespace Game::MiniMap
