#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace Game::MiniMap {

// The north-up map of the city: an orthographic camera above a flat plane with the city's picture, on a
// layer only that camera sees, following its target. World x is the map's horizontal axis and world z its
// vertical one. On demand the same map fills the screen, where it can be scrolled and zoomed.
class MiniMap : public engine::Behaviour {
    ENGINE_COMPONENT(MiniMap)

public:
    static constexpr float AdditionalBorderSize = 1000.0f;
    static constexpr const char* MiniMapLayerName = "MiniMap";
    static constexpr const char* ShaderSpecularColorPropertyName = "_SpecColor";
    static constexpr const char* ShaderEmissionPropertyName = "_Emission";
    static constexpr const char* HorizontalScrollAxis = "Horizontal_Map";
    static constexpr const char* VerticalScrollAxis = "Vertical_Map";
    static constexpr const char* ZoomAxis = "MapZoom";

    MiniMap() = default;
    // Designer values; the plane is the new map's own.
    MiniMap(const MiniMap& other);

    // Throws "MiniMap is not initialized" when none is registered.
    static MiniMap& Instance();
    // The map layer's number, looked up by the first map set up.
    static int MapLayer() { return mapLayer; }

    engine::Ref<engine::Transform> Target;
    // The current player body, followed again by ResetTarget.
    engine::Ref<engine::Transform> firstTarget;
    // Its heading turns the view-area image.
    engine::Ref<engine::Transform> GameCamera;
    // Its orthographic size is the half height of the shown area, in world units.
    engine::Ref<engine::render::Camera> MiniMapCamera;
    // Its position is the map plane's centre, its width (along x) and height (along z) the mapped area.
    engine::Ref<engine::ui::RectTransform> WorldSpace;
    engine::Ref<engine::Transform> PlayerIcon;
    engine::Ref<engine::Transform> VisibleAreaImage;
    std::shared_ptr<const engine::render::Shader> MapPlaneShader;
    std::shared_ptr<engine::render::Texture> MapTexture;
    float MiniMapOrthographicSize = 120.0f;
    float FullMapOrthographicSize = 550.0f;
    float ScrollSpeed = 2.0f;
    float ZoomSpeed = 10.0f;
    float MinOrthographicSize = 250.0f;
    // Placed by a long press on the full map.
    engine::Ref<engine::GameObject> UserMark;
    // Shown only on the full map, at the target.
    engine::Ref<engine::GameObject> PlayerMark;
    bool IsFullScreen = false;
    engine::Color tintColor{1.0f, 1.0f, 1.0f, 0.9f};
    engine::Color specularColor{1.0f, 1.0f, 1.0f, 0.9f};
    engine::Color emessiveColor{0.0f, 0.0f, 0.0f, 0.9f};

    void SetTarget(const engine::Ref<engine::Transform>& target);
    void ResetTarget();
    void ChangeMapSize(bool fullScreen);
    // `offset` in world units from the map camera's position.
    void LocateUserMark(const engine::Vector3& offset);
    void MarkOnClick(const engine::Vector3& offset);

    const engine::Ref<engine::GameObject>& MapPlane() const { return mapPlane; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void ResetStatics();
    void CreateMapPlane();
    void FullMapControl();
    bool CastDown(const engine::Vector3& offset, engine::physics::RaycastHit& hit) const;

    static engine::Ref<MiniMap> instance;
    static int mapLayer;
    static const engine::StaticResetRegistrar s_reset;

    engine::Ref<engine::GameObject> mapPlane;
};

}  // namespace Game::MiniMap
