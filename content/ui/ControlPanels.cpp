/*
 * Builds the touch controls: one panel for each way of moving, on foot, flying, driving, riding,
 * in a tank, helicopter or mech, or under a parachute. BuildControlPanels makes an inactive root,
 * has the panel builders fill it, adds the managers and then wakes everything at once. The panel
 * builders put together the same few pieces, sticks, a look pad, an aim pad and buttons, and pass
 * references to them to the panel's component. Sticks and pads write named axes and screen buttons
 * write named input buttons, so game code can read the input without knowing the widget. Positions
 * suit a screen 1920 units wide.
 */
#include "content/ui/ControlPanels.h"

#include <memory>
#include <vector>

#include "content/ui/Placement.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/BuiltinSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/input/PointerButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelAnimator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "game/core/controls/BikeControlPanel.h"
#include "game/core/controls/CarControlPanel.h"
#include "game/core/controls/Wheel.h"
#include "game/core/controls/ControlButtonManager.h"
#include "game/core/controls/HelicopterControlPanel.h"
#include "game/core/controls/InputButton.h"
#include "game/core/controls/LookControlsSwitcher.h"
#include "game/core/controls/MechControlPanel.h"
#include "game/core/controls/ParachuteControlPanel.h"
#include "game/core/scenes/MenuPanelManager.h"
#include "game/core/controls/SubCharacterPanel.h"
#include "game/core/controls/SubPanelsController.h"
#include "game/core/controls/TankControlPanel.h"

namespace content::ui {
namespace {

using engine::GameObject;
using engine::MakeRef;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::RectTransform;
using Game::GlobalComponent::ControlsType;

constexpr float kStickRing = 240.0f;
constexpr float kStickKnob = 110.0f;
constexpr float kButton = 150.0f;
// Shared by the bike, tank and mech panels.
constexpr float kGetInAnimationLength = 1.5f;

const engine::Color kTranslucent{1.0f, 1.0f, 1.0f, 0.35f};
// Fully transparent, for touch areas that must take the pointer without being seen.
const engine::Color kInvisible{1.0f, 1.0f, 1.0f, 0.0f};

Ref<Transform> TransformOf(const engine::Component& component) { return MakeRef(component.transform()); }

const std::shared_ptr<engine::ui::Sprite>& Sprite(std::string_view name) {
    return engine::ui::UiModule::Instance().sprites().Get(name);
}

// An empty sprite name leaves the image without a sprite, as a plain rectangle. The last argument
// decides whether the image takes the pointer: true for touch areas and buttons, false for
// pictures that lie on top of them.
Ref<Image> AddImage(const Ref<RectTransform>& rect, std::string_view sprite, const engine::Color& color,
                    bool raycastTarget) {
    Ref<Image> image = rect->gameObject().AddComponent<Image>();
    if (!sprite.empty())
        image->sprite = Sprite(sprite);
    image->SetColor(color);
    image->raycastTarget = raycastTarget;
    return image;
}

// Fills its parent, so the positions inside it are measured against the same edges as the
// parent's.
Ref<GameObject> CreateSubPanel(const Ref<Transform>& parent, const std::string& name) {
    Ref<RectTransform> rect = RectTransform::Create(name, parent);
    rect->Stretch();
    return MakeRef(rect->gameObject());
}

// A panel that the menu panel manager opens: its animator fades it in when "Open" is set.
Ref<GameObject> CreatePanel(const Ref<Transform>& parent, const std::string& name) {
    Ref<GameObject> panel = CreateSubPanel(parent, name);
    engine::ui::PanelAnimator::AddTo(*panel, engine::ui::PanelAnimator::CreateController());
    return panel;
}

// A ring and its knob, drawn but never hit: the touch area around them takes the pointer.
void AddStickPicture(const Ref<Transform>& parent, Vector2 home, Ref<GameObject>& ring, Ref<GameObject>& knob) {
    // Ring and knob start on the same centre, and both come back through the output parameters for
    // the stick or pad to move.
    Ref<RectTransform> base = Place(parent, "Base", home, Vector2(kStickRing, kStickRing));
    AddImage(base, "Circle", kTranslucent, false);
    Ref<RectTransform> thumb = Place(parent, "Thumb", home, Vector2(kStickKnob, kStickKnob));
    AddImage(thumb, "Knob", kTranslucent, false);
    ring = MakeRef(base->gameObject());
    knob = MakeRef(thumb->gameObject());
}

void AddLabel(const Ref<RectTransform>& rect, const std::string& label, int fontSize) {
    Ref<engine::ui::Text> text = engine::ui::DefaultControls::CreateText(TransformOf(*rect), "Text", label, fontSize);
    text->rectTransform().Stretch();
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
    // The label covers the whole button, so it must not take the pointer, or it would do so in
    // place of the button's own image.
    text->raycastTarget = false;
}

Ref<engine::ui::Button> AddButton(const Ref<RectTransform>& rect, const std::string& label) {
    // This image is the part of the button that can be hit.
    AddImage(rect, "", kTranslucent, true);
    Ref<engine::ui::Button> button = rect->gameObject().AddComponent<engine::ui::Button>();
    AddLabel(rect, label, 28);
    return button;
}

// A button that the player set-up binds; it only clicks.
Ref<GameObject> CreatePlainButton(const Ref<Transform>& parent, const std::string& name, const std::string& label,
                                  Vector2 centre, bool shown) {
    // Anchored to the top-right corner, so the centre is given as negative distances from it,
    // which is what CornerSlot returns.
    Ref<RectTransform> rect = Place(parent, name, centre, Vector2(kButton, kButton), Vector2(1.0f, 1.0f));
    AddButton(rect, label);
    rect->gameObject().SetActive(shown);
    return MakeRef(rect->gameObject());
}

Ref<Joystick> CreateMoveStick(const Ref<Transform>& parent) {
    // The touch area is 840 by 640 from the lower-left corner, far larger than the ring drawn at
    // (280, 280), so the thumb need not land on the picture.
    return CreateJoystick(parent, "MoveJoystick", Vector2(840.0f, 640.0f), Vector2(280.0f, 280.0f),
                          Joystick::AxisOption::Both, "Horizontal", "Vertical");
}

// Below the top-right corner, leftwards, in the order given.
Vector2 CornerSlot(int index) { return Vector2(-110.0f - 170.0f * static_cast<float>(index), -110.0f); }

// Above the aim pad at the lower right.
Vector2 ThumbSlot(int index) { return Vector2(1780.0f - 170.0f * static_cast<float>(index), 560.0f); }

// The vehicle's own transformation button, shown while the player's body is a transformer that lists the
// panel.
void AddTransformationButton(const Ref<Transform>& parent) {
    // Slot 1 is at (-280, -110), next to the exit button in slot 0 at (-110, -110). The step of
    // 170 against a button size of 150 leaves a gap of 20.
    CreatePlainButton(parent, "Transformation", "Robot", CornerSlot(1), false);
}

// The three controls that the on-foot, flying and mech panels have in common, kept together so
// that each panel can pass them to its own component.
struct CharacterSet {
    Ref<JoyPad> aim;
    Ref<TouchPad> look;
    Ref<Joystick> move;
};

CharacterSet CreateCharacterControls(const Ref<Transform>& parent) {
    CharacterSet set;
    // The order matters: the look pad covers the whole right half and the aim pad lies inside it,
    // so the aim pad is made later and comes above it among the siblings. The screen buttons that
    // the panels add afterwards come above both for the same reason.
    set.move = CreateMoveStick(parent);
    set.look = CreateLookPad(parent, "RotatePad");
    set.aim = CreateAimPad(parent, "AimJoystick", Vector2(1650.0f, 280.0f));
    return set;
}

Ref<GameObject> CreateOnFootPanel(const Ref<Transform>& parent) {
    Ref<GameObject> panel = CreateSubPanel(parent, "OnGroundControls");
    const Ref<Transform> at = MakeRef(panel->transform());
    const CharacterSet set = CreateCharacterControls(at);
    // Thumb slots run leftwards from x = 1780 in steps of 170, so Jump, Run and Crouch stand at
    // 1780, 1610 and 1440, all at y = 560. The row at y = 730 is one step higher.
    CreateScreenButton(at, "Jump", "Jump", "Jump", ThumbSlot(0));
    CreateScreenButton(at, "Sprint", "Run", "Sprint", ThumbSlot(1));
    CreateScreenButton(at, "Crouch", "Crouch", "Crouch", ThumbSlot(2));
    CreateScreenButton(at, "Jab", "Jab", "Jab", Vector2(1300.0f, 120.0f));
    CreateScreenButton(at, "Cross", "Cross", "Cross", Vector2(1300.0f, 290.0f));
    CreateScreenButton(at, "Fly", "Fly", "Fly", Vector2(1780.0f, 730.0f));
    CreateScreenButton(at, "ShootRope", "Rope", "ShootRope", Vector2(1610.0f, 730.0f));
    CreateScreenButton(at, "Action", "Use", "Action", Vector2(1440.0f, 730.0f));
    CreateScreenButton(at, "SuperKick", "Kick", "SuperKick", Vector2(1270.0f, 730.0f));
    // A body that can transform shows the one, any other body the other (the player set-up chooses).
    CreatePlainButton(at, "Transformation", "Car", CornerSlot(0), true);
    CreatePlainButton(at, "GetInButton", "Enter", CornerSlot(0), false);
    Ref<Game::SubCharacterPanel> sub = panel->AddComponent<Game::SubCharacterPanel>();
    sub->AimJoystick = set.aim;
    sub->RotatePad = set.look;
    sub->MoveJoystick = set.move;
    return panel;
}

Ref<GameObject> CreateFlyingPanel(const Ref<Transform>& parent) {
    Ref<GameObject> panel = CreateSubPanel(parent, "Flying");
    const Ref<Transform> at = MakeRef(panel->transform());
    const CharacterSet set = CreateCharacterControls(at);
    // Labelled "Land" but sends the same "Fly" button as the on-foot panel, so one input serves
    // both ways.
    CreateScreenButton(at, "Fly", "Land", "Fly", ThumbSlot(0));
    CreateScreenButton(at, "Action", "Use", "Action", ThumbSlot(1));
    Ref<Game::SubCharacterPanel> sub = panel->AddComponent<Game::SubCharacterPanel>();
    sub->AimJoystick = set.aim;
    sub->RotatePad = set.look;
    sub->MoveJoystick = set.move;
    // Starts hidden, since the on-foot panel is the one that is active at first.
    panel->SetActive(false);
    return panel;
}

Ref<GameObject> CreateCharacterPanel(const Ref<Transform>& parent) {
    Ref<GameObject> panel = CreatePanel(parent, "Character");
    const Ref<Transform> at = MakeRef(panel->transform());
    Ref<GameObject> onFoot = CreateOnFootPanel(at);
    Ref<GameObject> flying = CreateFlyingPanel(at);
    Ref<Game::GlobalComponent::SubPanelsController> controller =
        panel->AddComponent<Game::GlobalComponent::SubPanelsController>();
    controller->ControlsType = ControlsType::Character;
    // The on-foot panel comes first and the flying one second.
    controller->ControlPanels = {onFoot, flying};
    return panel;
}

Ref<ControlButtonManager> AddButtonManager(const Ref<GameObject>& panel, const std::string& axisName) {
    Ref<ControlButtonManager> manager = panel->AddComponent<ControlButtonManager>();
    manager->AxisName = axisName;
    return manager;
}

// A steering stick at the lower left and a throttle stick at the lower right.
std::vector<Ref<Joystick>> CreateDrivingSticks(const Ref<Transform>& parent, Joystick::AxisOption steering,
                                               const std::string& throttleAxisName) {
    // The order is fixed: the steering stick first, the throttle second. Callers rely on it when
    // they take the front one. The throttle moves on its vertical axis only, so the "Horizontal"
    // passed to it does not compete with the steering.
    std::vector<Ref<Joystick>> sticks{
        CreateJoystick(parent, "Steer", Vector2(840.0f, 640.0f), Vector2(280.0f, 280.0f), steering, "Horizontal",
                       "Vertical"),
        CreateJoystick(parent, "Throttle", Vector2(600.0f, 640.0f), Vector2(300.0f, 280.0f),
                       Joystick::AxisOption::OnlyVertical, "Horizontal", throttleAxisName)};
    // CreateJoystick anchors its area to the lower-left corner, so the throttle is moved to the
    // lower-right one here. Its ring lies inside the area and moves along: home (300, 280) is the
    // middle of the 600 width.
    RectTransform& throttle = *sticks[1]->GetComponent<RectTransform>();
    throttle.SetAnchorMin(Vector2(1.0f, 0.0f));
    throttle.SetAnchorMax(Vector2(1.0f, 0.0f));
    throttle.SetPivot(Vector2(1.0f, 0.0f));
    throttle.SetAnchoredPosition(Vector2(0.0f, 0.0f));
    return sticks;
}

// A steering wheel at the lower left that turns with the finger dragged round it and writes "Horizontal".
void CreateSteeringWheel(const Ref<Transform>& parent) {
    Ref<RectTransform> area = RectTransform::Create("SteeringWheel", parent);
    area->SetAnchorMin(Vector2(0.0f, 0.0f));
    area->SetAnchorMax(Vector2(0.0f, 0.0f));
    area->SetPivot(Vector2(0.0f, 0.0f));
    area->SetSizeDelta(Vector2(640.0f, 640.0f));
    area->SetAnchoredPosition(Vector2(0.0f, 0.0f));
    // Inactive while it is set up: the wheel measures its picture when it wakes.
    area->gameObject().SetActive(false);
    // Invisible, but it takes the touch for the whole 640 square, so the finger can leave the
    // picture while turning.
    AddImage(area, "", kInvisible, true);
    const Ref<RectTransform> picture = Place(TransformOf(*area), "WheelImage", Vector2(300.0f, 300.0f), Vector2(320.0f, 320.0f));
    AddImage(picture, "Circle", kTranslucent, false);
    // The area carries the wheel component, while only the picture inside it is handed over as the
    // part that turns.
    area->gameObject().AddComponent<::Wheel>()->WheelImage = MakeRef(picture->gameObject());
    area->gameObject().SetActive(true);
}

Ref<GameObject> CreateCarPanel(const Ref<Transform>& parent, const std::string& name, ControlsType type) {
    Ref<GameObject> panel = CreatePanel(parent, name);
    const Ref<Transform> at = MakeRef(panel->transform());
    std::vector<Ref<Joystick>> sticks = CreateDrivingSticks(at, Joystick::AxisOption::OnlyHorizontal, "Vertical");
    // The car steers with its wheel instead of the stick.
    if (type == ControlsType::Car) {
        // Removes the steering stick at once, before the wheel is made. Both would cover the same
        // corner and write "Horizontal". The throttle stays.
        engine::Object::DestroyImmediate(MakeRef(sticks.front()->gameObject()));
        CreateSteeringWheel(at);
    }
    CreatePlainButton(at, "GetOutButton", "Exit", CornerSlot(0), false);
    AddTransformationButton(at);
    panel->AddComponent<Game::GlobalComponent::CarControlPanel>()->ControlsType = type;
    panel->SetActive(false);
    return panel;
}

Ref<GameObject> CreateBikePanel(const Ref<Transform>& parent, const std::string& name, ControlsType type) {
    Ref<GameObject> panel = CreatePanel(parent, name);
    const Ref<Transform> at = MakeRef(panel->transform());
    // Unlike the car, the bikes keep the steering stick, and both sticks are handed to the panel's
    // component.
    std::vector<Ref<Joystick>> sticks = CreateDrivingSticks(at, Joystick::AxisOption::OnlyHorizontal, "Vertical");
    CreateScreenButton(at, "Jump", "Jump", "Jump", ThumbSlot(0));
    Ref<Game::GlobalComponent::BikeControlPanel> bike = panel->AddComponent<Game::GlobalComponent::BikeControlPanel>();
    bike->ControlsType = type;
    // The list is moved, so `sticks` must not be used after this line.
    bike->Joysticks = std::move(sticks);
    bike->ButtonManager = AddButtonManager(panel, "Lean");
    bike->GetOutButton = CreatePlainButton(at, "GetOutButton", "Exit", CornerSlot(0), false);
    AddTransformationButton(at);
    bike->GetInAnimationLength = kGetInAnimationLength;
    panel->SetActive(false);
    return panel;
}

Ref<Image> CreateReloadIndicator(const Ref<Transform>& parent) {
    // Lies exactly over the fire control at (1650, 280), around the tank's 150-unit button and
    // level with the mech's 300-unit aim pad. It does not take the pointer, so presses reach the
    // control beneath.
    Ref<RectTransform> rect = Place(parent, "ReloadIndicator", Vector2(1650.0f, 280.0f), Vector2(300.0f, 300.0f));
    Ref<Image> image = AddImage(rect, "Circle", kTranslucent, false);
    image->type = Image::Type::Filled;
    // A filled image at 0 shows nothing, so the ring appears only once the amount is raised.
    image->SetFillAmount(0.0f);
    return image;
}

Ref<GameObject> CreateTankPanel(const Ref<Transform>& parent) {
    Ref<GameObject> panel = CreatePanel(parent, "Tank");
    const Ref<Transform> at = MakeRef(panel->transform());
    Ref<Joystick> move = CreateMoveStick(at);
    // Made before the fire buttons, which lie within its half of the screen and so come above it.
    CreateLookPad(at, "RotatePad");
    CreateScreenButton(at, "Fire", "Fire", "Fire", Vector2(1650.0f, 280.0f));
    CreateScreenButton(at, "Fire2", "Gun", "Fire2", ThumbSlot(0));
    Ref<Game::GlobalComponent::TankControlPanel> tank = panel->AddComponent<Game::GlobalComponent::TankControlPanel>();
    tank->ControlsType = ControlsType::Tank;
    tank->Joysticks = {move};
    tank->ButtonManager = AddButtonManager(panel, "Radio");
    tank->ReloadIndicator = CreateReloadIndicator(at);
    // Shown from the start, unlike the exit buttons of the other vehicle panels.
    tank->GetOutButton = CreatePlainButton(at, "GetOutButton", "Exit", CornerSlot(0), true);
    AddTransformationButton(at);
    tank->GetInAnimationLength = kGetInAnimationLength;
    panel->SetActive(false);
    return panel;
}

// The helicopter tilts and pushes with the left stick, climbs with the right one and turns after the view
// that the rest of the right half looks round with; the machine gun and the rockets have a button each.
Ref<GameObject> CreateHelicopterPanel(const Ref<Transform>& parent) {
    Ref<GameObject> panel = CreatePanel(parent, "Copter");
    const Ref<Transform> at = MakeRef(panel->transform());
    // Comes first so that the throttle's area, which takes up the lower right, lies above it. The
    // look pad gets what is left of the right half.
    const Ref<TouchPad> look = CreateLookPad(at, "RotatePad");
    // The left stick writes both "Horizontal" and "Vertical", so the climb needs an axis of its
    // own, "Vertical_Heli"; with "Vertical" the two sticks would fight over one value.
    std::vector<Ref<Joystick>> sticks = CreateDrivingSticks(at, Joystick::AxisOption::Both, "Vertical_Heli");
    CreateScreenButton(at, "Fire", "Fire", "Fire", ThumbSlot(0));
    CreateScreenButton(at, "Fire2", "Rocket", "Fire2", ThumbSlot(1));
    Ref<Game::GlobalComponent::HelicopterControlPanel> copter =
        panel->AddComponent<Game::GlobalComponent::HelicopterControlPanel>();
    copter->ControlsType = ControlsType::Copter;
    copter->RotatePad = look;
    copter->MoveJoystick = sticks.front();
    copter->ReloadIndicator = CreateReloadIndicator(at);
    copter->GetOutButton = CreatePlainButton(at, "GetOutButton", "Exit", CornerSlot(0), false);
    AddTransformationButton(at);
    panel->SetActive(false);
    return panel;
}

Ref<GameObject> CreateMechPanel(const Ref<Transform>& parent) {
    Ref<GameObject> panel = CreatePanel(parent, "Mech");
    const Ref<Transform> at = MakeRef(panel->transform());
    const CharacterSet set = CreateCharacterControls(at);
    CreateScreenButton(at, "Fire2", "Gun", "Fire2", ThumbSlot(0));
    Ref<Game::GlobalComponent::MechControlPanel> mech = panel->AddComponent<Game::GlobalComponent::MechControlPanel>();
    mech->ControlsType = ControlsType::Mech;
    mech->AimJoystick = set.aim;
    mech->RotatePad = set.look;
    mech->MoveJoystick = set.move;
    mech->ReloadIndicator = CreateReloadIndicator(at);
    mech->GetOutButton = CreatePlainButton(at, "GetOutButton", "Exit", CornerSlot(0), false);
    AddTransformationButton(at);
    // Slot 2 is at x = 1440 and slot 1 at x = 1610, so "<" stands to the left of ">".
    mech->RotateLeft = CreateScreenButton(at, "RotateLeft", "<", "TurnLeft", ThumbSlot(2));
    mech->RotateRight = CreateScreenButton(at, "RotateRight", ">", "TurnRight", ThumbSlot(1));
    // Both turn buttons start hidden; the panel's component holds them, so it can show them when
    // they are wanted.
    mech->RotateLeft->SetActive(false);
    mech->RotateRight->SetActive(false);
    mech->GetInAnimationLength = kGetInAnimationLength;
    panel->SetActive(false);
    return panel;
}

// Steering the canopy with the move stick and looking around with the right half.
Ref<GameObject> CreateParachutePanel(const Ref<Transform>& parent) {
    Ref<GameObject> panel = CreatePanel(parent, "Parachute");
    const Ref<Transform> at = MakeRef(panel->transform());
    // The component is added before its controls exist. This works because the whole tree is still
    // inactive, so it does not wake until its fields are filled.
    Ref<ParachuteControlPanel> parachute = panel->AddComponent<ParachuteControlPanel>();
    parachute->ControlsType = ControlsType::Parachute;
    parachute->MoveJoystick = CreateMoveStick(at);
    parachute->RotatePad = CreateLookPad(at, "RotatePad");
    panel->SetActive(false);
    return panel;
}

}  // namespace

// Builds a stick whose touch area starts at the lower-left corner of its parent; `home` is the
// resting place of ring and knob within that area. A caller that wants another corner changes the
// anchors, the pivot and the position afterwards, as CreateDrivingSticks does.
Ref<Joystick> CreateJoystick(const Ref<Transform>& parent, const std::string& name, Vector2 areaSize, Vector2 home,
                             Joystick::AxisOption axes, const std::string& horizontalAxisName,
                             const std::string& verticalAxisName) {
    Ref<RectTransform> area = RectTransform::Create(name, parent);
    area->SetAnchorMin(Vector2(0.0f, 0.0f));
    area->SetAnchorMax(Vector2(0.0f, 0.0f));
    area->SetPivot(Vector2(0.0f, 0.0f));
    area->SetSizeDelta(areaSize);
    area->SetAnchoredPosition(Vector2(0.0f, 0.0f));
    // Inactive while it is set up: the stick takes its ring and knob when it wakes.
    area->gameObject().SetActive(false);
    // The transparent image is what makes the area touchable, since ring and knob ignore the
    // pointer.
    AddImage(area, "", kInvisible, true);
    Ref<GameObject> ring;
    Ref<GameObject> knob;
    AddStickPicture(TransformOf(*area), home, ring, knob);
    Ref<Joystick> stick = area->gameObject().AddComponent<Joystick>();
    stick->Base = ring;
    stick->Thumb = knob;
    stick->axesToUse = axes;
    stick->horizontalAxisName = horizontalAxisName;
    stick->verticalAxisName = verticalAxisName;
    // Under an active parent the stick wakes here with all its fields set. Under an inactive one,
    // as in BuildControlPanels, it waits until the parent is switched on.
    area->gameObject().SetActive(true);
    return stick;
}

Ref<TouchPad> CreateLookPad(const Ref<Transform>& parent, const std::string& name) {
    Ref<RectTransform> area = RectTransform::Create(name, parent);
    // Anchors from the middle to the right edge with zero offsets make the pad cover the right
    // half at any screen size.
    area->SetAnchorMin(Vector2(0.5f, 0.0f));
    area->SetAnchorMax(Vector2(1.0f, 1.0f));
    area->SetOffsetMin(Vector2(0.0f, 0.0f));
    area->SetOffsetMax(Vector2(0.0f, 0.0f));
    // Inactive while it is set up: the pad registers its axis names when it is switched on.
    area->gameObject().SetActive(false);
    AddImage(area, "", kInvisible, true);
    Ref<TouchPad> pad = area->gameObject().AddComponent<TouchPad>();
    // The same axis names as the aim pad's, so the view follows whichever of the two is used.
    pad->HorizontalAxisName = "Horizontal_R";
    pad->VerticalAxisName = "Vertical_R";
    area->gameObject().SetActive(true);
    return pad;
}

Ref<JoyPad> CreateAimPad(const Ref<Transform>& parent, const std::string& name, Vector2 centre) {
    // The ring's holder has its origin at the screen's lower-right corner, which the pad's ring keeps
    // its distance from.
    Ref<RectTransform> holder = Place(parent, name + "Stick", Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f),
                                      Vector2(1.0f, 0.0f));
    // Turns a centre measured from the lower-left of a 1920-wide screen into one measured from the
    // lower-right corner: 1650 becomes -270, and the height stays 280. The ring therefore lands on
    // the same spot as the touch area placed below.
    const Vector2 fromCorner(centre.x - 1920.0f, centre.y);
    Ref<GameObject> ring;
    Ref<GameObject> knob;
    AddStickPicture(TransformOf(*holder), fromCorner, ring, knob);

    Ref<RectTransform> area = Place(parent, name, centre, Vector2(300.0f, 300.0f));
    area->gameObject().SetActive(false);
    AddImage(area, "Circle", kTranslucent, true);
    AddLabel(area, "Fire", 32);
    // Touching the aim pad therefore also holds the "Fire" button, so one finger aims and shoots.
    area->gameObject().AddComponent<engine::input::PointerButton>("Fire");
    Ref<JoyPad> pad = area->gameObject().AddComponent<JoyPad>();
    // Only the pad component is off. The area stays active, so its picture and its fire button
    // work from the start.
    pad->SetEnabled(false);
    pad->Base = ring;
    pad->Thumb = knob;
    pad->HorizontalAxisName = "Horizontal_R";
    pad->VerticalAxisName = "Vertical_R";
    pad->JoySensitivityLimit = 0.2f;
    pad->JoySensitivity = 0.5f;
    pad->Multipler = 0.05f;
    area->gameObject().AddComponent<LookControlsSwitcher>();
    area->gameObject().SetActive(true);
    return pad;
}

Ref<GameObject> CreateScreenButton(const Ref<Transform>& parent, const std::string& name, const std::string& label,
                                   const std::string& buttonName, Vector2 centre) {
    Ref<RectTransform> rect = Place(parent, name, centre, Vector2(kButton, kButton));
    AddButton(rect, label);
    // Game code sees the press under `buttonName`; the object's name and the label play no part in
    // it. The on-foot button labelled "Run", for example, sends "Sprint".
    rect->gameObject().AddComponent<engine::input::PointerButton>(buttonName);
    return MakeRef(rect->gameObject());
}

Ref<Game::GlobalComponent::ControlsPanelManager> BuildControlPanels(const Ref<Transform>& game) {
    Ref<RectTransform> controls = RectTransform::Create("Controls", game);
    controls->Stretch();
    // Built inactive, so that every control wakes with its settings in place.
    controls->gameObject().SetActive(false);
    const Ref<Transform> at = TransformOf(*controls);
    // Kept because its animator is needed below. It is also the only panel that is not switched
    // off by its builder, so it is the one in view once the root wakes.
    Ref<GameObject> character = CreateCharacterPanel(at);
    CreateCarPanel(at, "Car", ControlsType::Car);
    CreateBikePanel(at, "Moto", ControlsType::Moto);
    CreateBikePanel(at, "Bike", ControlsType::Bike);
    CreateTankPanel(at);
    CreateHelicopterPanel(at);
    CreateMechPanel(at);
    CreateParachutePanel(at);
    // Set while the root is still inactive, so that the panel manager knows its first panel when
    // it wakes.
    controls->gameObject().AddComponent<MenuPanelManager>()->FirstOpen =
        character->GetComponent<engine::anim::Animator>();
    // Added after all the panels exist under the root, and returned so that the caller can switch
    // between them.
    Ref<Game::GlobalComponent::ControlsPanelManager> manager =
        controls->gameObject().AddComponent<Game::GlobalComponent::ControlsPanelManager>();
    // Wakes the character panel and its controls. The other panels were switched off one by one
    // and stay asleep until they are activated.
    controls->gameObject().SetActive(true);
    return manager;
}

}  // namespace content::ui
