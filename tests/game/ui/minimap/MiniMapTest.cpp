/*
 * Checks a map that follows a target, shows marks as icons or as arrows at its edge, and grows to
 * a full map that can be zoomed, scrolled and tapped. The fixture builds the map inactive, gives
 * it its camera, world rectangle and target, and then activates it; the marks are built the same
 * way. Frames are stepped between a change and its check, since the map and the marks do much of
 * their work per frame. Positions lie on the x-z plane at round numbers, so the expected results
 * can be worked out by hand.
 */
#include "game/ui/minimap/MiniMap.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/input/VirtualInput.h"
#include "engine/render/Texture2D.h"
#include "engine/physics/BoxCollider.h"
#include "game/ui/minimap/MarkButton.h"
#include "game/ui/minimap/MarkForMiniMap.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::MiniMap::MarkForMiniMap;
using Map = Game::MiniMap::MiniMap;

// A mark that can be tapped on the full map, as the metro's stations are.
class ClickableMark : public MarkForMiniMap {
    ENGINE_COMPONENT(ClickableMark)

public:
    // The base call has to come first, because the icon it draws is what the components are added
    // to. The collider gives the icon an area to hit, and the button leads a hit back to this
    // mark.
    void DrawIcon() override {
        MarkForMiniMap::DrawIcon();
        const auto area = icon->AddComponent<engine::physics::BoxCollider>();
        area->isTrigger = true;
        icon->AddComponent<Game::MiniMap::MarkButton>()->Init(Ref<MarkForMiniMap>(this));
    }
    void MarckOnClick() override { ++clicks; }

    int clicks = 0;
};

class MiniMap : public testing::Test {
protected:
    MiniMap() {
        player = GameObject::Create("Player");
        const auto world = engine::ui::RectTransform::Create("WorldSpace");
        world->SetSizeDelta(engine::Vector2(2000.0f, 2000.0f));
        // In the world, not on the screen: the map plane's centre.
        world->transform().SetPosition(Vector3::zero());
        const auto object = GameObject::Create("MiniMap");
        // Kept inactive until the camera, the world rectangle and the target are set, so the map
        // does not start without them.
        object->SetActive(false);
        const auto camera = GameObject::Create("MiniMapCamera", engine::MakeRef(object->transform()))
                                ->AddComponent<engine::render::Camera>();
        camera->orthographic = true;
        // The position is local to the map, so the camera stays 100 above it wherever the map
        // moves.
        camera->transform().SetLocalPosition(Vector3(0.0f, 100.0f, 0.0f));
        map = object->AddComponent<Map>();
        map->MiniMapCamera = camera;
        map->WorldSpace = world;
        map->Target = engine::MakeRef(player->transform());
        object->SetActive(true);
    }
    // Builds a mark while its object is inactive, so it starts with its position and fields in
    // place. With fullMapArrow set, the default range of 0 does not hold the arrow back; the range
    // counts for marks without it.
    Ref<MarkForMiniMap> Mark(const Vector3& position, bool fullMapArrow = true, float notFullRange = 0.0f) {
        const auto object = GameObject::Create("Marked");
        object->SetActive(false);
        object->transform().SetPosition(position);
        const auto mark = object->AddComponent<MarkForMiniMap>();
        mark->ArrowImage = engine::render::Sprite::Create(std::make_shared<engine::render::Texture2D>(4, 4));
        mark->FullMapArrow = fullMapArrow;
        mark->NotFullMapVisibleRange = notFullRange;
        object->SetActive(true);
        return mark;
    }
    // An arrow that was not created counts as not shown, so a false result does not tell a missing
    // arrow from a hidden one.
    static bool ShowsArrow(const MarkForMiniMap& mark) { return mark.Arrow() && mark.Arrow()->activeSelf(); }
    static bool ShowsIcon(const MarkForMiniMap& mark) { return mark.Icon() && mark.Icon()->activeSelf(); }

    engine::Engine engine;
    Ref<GameObject> player;
    Ref<Map> map;
};

TEST_F(MiniMap, ThePlayersArrowAndTheViewTurnAgainstTheirHeadingsAsTheMapFollows) {
    const auto icon = GameObject::Create("PlayerIcon");
    const auto view = GameObject::Create("VisibleArea");
    const auto camera = GameObject::Create("GameCamera");
    map->PlayerIcon = engine::MakeRef(icon->transform());
    map->VisibleAreaImage = engine::MakeRef(view->transform());
    map->GameCamera = engine::MakeRef(camera->transform());
    struct Case {
        float playerHeading;
        float cameraHeading;
    };
    for (const Case c : {Case{30.0f, 120.0f}, Case{-90.0f, 200.0f}}) {
        player->transform().SetPositionAndRotation(Vector3(12.0f, 3.0f, -7.0f),
                                                   engine::Quaternion::Euler(0.0f, c.playerHeading, 0.0f));
        // The tilt of 10 degrees must not reach the map: the view turns by the camera's heading
        // alone.
        camera->transform().SetRotation(engine::Quaternion::Euler(10.0f, c.cameraHeading, 0.0f));
        engine.Step();
        const auto turned = [](const GameObject& object, float heading) {
            // A heading about the world's y axis becomes the opposite turn about z, so 30 is
            // expected as -30 and -90 as 90.
            return engine::Quaternion::Angle(object.transform().rotation(),
                                             engine::Quaternion::Euler(0.0f, 0.0f, -heading));
        };
        EXPECT_LT(turned(*icon, c.playerHeading), 0.5f) << c.playerHeading;
        EXPECT_LT(turned(*view, c.cameraHeading), 0.5f) << c.cameraHeading;
        // The map follows in x and z but not in height: the player's 3 becomes 0.
        EXPECT_EQ(map->transform().position(), Vector3(12.0f, 0.0f, -7.0f));
    }
}

TEST_F(MiniMap, AMarkPastTheEdgeShowsAnArrowOnItsSideInsteadOfItsIcon) {
    player->transform().SetPosition(Vector3(10.0f, 0.0f, 10.0f));
    // The small map reaches 120 from its centre. This mark is 200 away and falls outside, while
    // the next one is 100 away and keeps its icon.
    const auto far = Mark(Vector3(10.0f, 5.0f, 210.0f));
    const auto near = Mark(Vector3(110.0f, 0.0f, 10.0f));
    engine.Step();
    engine.Step();
    ASSERT_TRUE(ShowsArrow(*far));
    EXPECT_FALSE(ShowsIcon(*far));
    const Vector3 arrow = far->Arrow()->transform().position();
    // 120 − 13 from the player toward the mark, on the icons' height.
    EXPECT_NEAR(arrow.x, 10.0f, 1e-3f);
    // The player's 10 plus 107. The mark lies straight along z, so x stays at the player's 10, and
    // the mark's own height of 5 plays no part.
    EXPECT_NEAR(arrow.z, 117.0f, 1e-3f);
    EXPECT_NEAR(arrow.y, 1.0f, 1e-3f);
    EXPECT_TRUE(ShowsIcon(*near));
    EXPECT_FALSE(ShowsArrow(*near));
    EXPECT_NEAR(near->Icon()->transform().position().x, 110.0f, 1e-3f);
    // The map follows the player.
    EXPECT_NEAR(map->transform().position().z, 10.0f, 1e-3f);

    // Beyond its own range a mark without the full-map arrow shows none.
    const auto beyond = Mark(Vector3(10.0f, 0.0f, 310.0f), false, 150.0f);
    // 130 away: past the map's edge at 120 but within the range of 150, so the arrow shows. The
    // mark before it is 300 away, beyond both.
    const auto within = Mark(Vector3(140.0f, 0.0f, 10.0f), false, 150.0f);
    engine.Step();
    engine.Step();
    EXPECT_FALSE(ShowsArrow(*beyond));
    EXPECT_TRUE(ShowsArrow(*within));
}

TEST_F(MiniMap, AMarkHiddenBeforeItsSetUpIsDrawnHidden) {
    // The quests' start marks are hidden when the game starts, before their icons exist.
    const auto mark = Mark(Vector3(20.0f, 0.0f, 10.0f));
    // There is no icon to change yet, so the mark has to remember the call and apply it when the
    // next frame draws the icon.
    mark->HideIcon();
    engine.Step();
    ASSERT_TRUE(mark->Icon());
    const auto icon = mark->Icon()->GetComponent<engine::render::SpriteRenderer>();
    EXPECT_FALSE(mark->drawing());
    EXPECT_FLOAT_EQ(icon->color.a, 0.0f);
    mark->ShowIcon();
    EXPECT_TRUE(mark->drawing());
    EXPECT_FLOAT_EQ(icon->color.a, 1.0f);
}

TEST_F(MiniMap, TheFullMapShowsNoArrowsAndScalesIcons) {
    const auto far = Mark(Vector3(0.0f, 0.0f, 300.0f));
    engine.Step();
    engine.Step();
    // Makes sure that an arrow is there first, so that its absence below is the work of the full
    // map.
    ASSERT_TRUE(ShowsArrow(*far));
    map->ChangeMapSize(true);
    engine.Step();
    engine.Step();
    EXPECT_FALSE(ShowsArrow(*far));
    EXPECT_TRUE(ShowsIcon(*far));
    // 20 + 68.75 = 88.75; back on the small map the scale is plain 20 again.
    EXPECT_FLOAT_EQ(far->Icon()->transform().localScale().x, 20.0f + 550.0f / 8.0f);
    map->ChangeMapSize(false);
    engine.Step();
    EXPECT_FLOAT_EQ(map->MiniMapCamera->orthographicSize, 120.0f);
    EXPECT_FLOAT_EQ(far->Icon()->transform().localScale().x, 20.0f);
}

TEST_F(MiniMap, ZoomIsBoundedAndScrollingStopsAtTheBorder) {
    map->ChangeMapSize(true);
    // Half the world's width plus the border: 2000.
    engine::input::VirtualInput::SetDeviceAxis(Map::ZoomAxis, 1000.0f);
    engine.Step();
    EXPECT_FLOAT_EQ(map->MiniMapCamera->orthographicSize, 2000.0f);
    engine::input::VirtualInput::SetDeviceAxis(Map::ZoomAxis, -1000.0f);
    engine.Step();
    EXPECT_FLOAT_EQ(map->MiniMapCamera->orthographicSize, 250.0f);
    // A set axis keeps its value over the frames, so the zoom has to be released before the
    // scrolling is measured at a steady size of 250.
    engine::input::VirtualInput::SetDeviceAxis(Map::ZoomAxis, 0.0f);

    // Scrolling right moves the map left by speed × size per frame until the border refuses it.
    engine::input::VirtualInput::SetDeviceAxis(Map::HorizontalScrollAxis, 1.0f);
    engine.Step();
    EXPECT_NEAR(map->transform().position().x, -500.0f, 1e-2f);
    // Each frame moves the map by 500. Two more frames take it from -500 to -1500, and the
    // remaining eight are refused there.
    for (int i = 0; i < 10; ++i)
        engine.Step();
    EXPECT_NEAR(map->transform().position().x, -1500.0f, 1e-2f);

    // Zooming out while pushing past the border pulls the map toward the centre.
    engine::input::VirtualInput::SetDeviceAxis(Map::ZoomAxis, 10.0f);
    // The size grows by 100, from 250 to 350, and the map comes back by the same 100, from -1500
    // to -1400, although the scroll axis still pushes outward.
    engine.Step();
    EXPECT_NEAR(map->transform().position().x, -1400.0f, 1e-2f);
    EXPECT_FLOAT_EQ(map->MiniMapCamera->orthographicSize, 350.0f);
    engine::input::VirtualInput::SetDeviceAxis(Map::ZoomAxis, 0.0f);
    engine::input::VirtualInput::SetDeviceAxis(Map::HorizontalScrollAxis, 0.0f);
}

TEST_F(MiniMap, APressOnTheFullMapPlacesTheUserMarkOnThePlane) {
    map->UserMark = GameObject::Create("UserMark");
    // Hidden first, so that finding it active below shows that placing the mark also makes it
    // visible.
    map->UserMark->SetActive(false);
    engine.Step();
    map->LocateUserMark(Vector3(30.0f, 0.0f, -40.0f));
    EXPECT_TRUE(map->UserMark->activeSelf());
    const Vector3 placed = map->UserMark->transform().position();
    EXPECT_NEAR(placed.x, 30.0f, 1e-3f);
    EXPECT_NEAR(placed.z, -40.0f, 1e-3f);
    // Off the plane nothing is hit and the mark stays.
    map->LocateUserMark(Vector3(5000.0f, 0.0f, 0.0f));
    // The plane is 2000 wide around the origin and ends at 1000, so a press at 5000 misses it and
    // the earlier place is kept.
    EXPECT_NEAR(map->UserMark->transform().position().x, 30.0f, 1e-3f);
}

TEST_F(MiniMap, ATapOnTheFullMapReachesTheMarkUnderIt) {
    const auto object = GameObject::Create("Station");
    object->transform().SetPosition(Vector3(50.0f, 0.0f, 20.0f));
    const auto station = object->AddComponent<ClickableMark>();
    // The frames draw the station's icon, and with it the collider and the button that the tap has
    // to find.
    engine.Step();
    engine.Step();
    map->ChangeMapSize(true);
    map->MarkOnClick(Vector3(50.0f, 0.0f, 20.0f));
    EXPECT_EQ(station->clicks, 1);
    // The plane under an empty spot carries no button.
    map->MarkOnClick(Vector3(-50.0f, 0.0f, 20.0f));
    EXPECT_EQ(station->clicks, 1);
}

TEST_F(MiniMap, ASecondMapDoesNotTakeOverAndTheFirstOwnsItsPlane) {
    ASSERT_TRUE(map->MapPlane());
    EXPECT_EQ(map->MapPlane()->layer(), Map::MapLayer());
    EXPECT_EQ(map->MiniMapCamera->cullingMask, 1 << Map::MapLayer());
    // A tenth of the world rectangle's width of 2000.
    EXPECT_FLOAT_EQ(map->MapPlane()->transform().localScale().x, 200.0f);
    // This map starts without a camera, a world rectangle or a target and has to leave the first
    // one as the instance.
    GameObject::Create("Second")->AddComponent<Map>();
    EXPECT_EQ(&Map::Instance(), &*map);
}

}  // namespace
