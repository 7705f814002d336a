#include "content/ui/WeaponChoice.h"

#include <string>

#include "content/ui/Placement.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/ui/BuiltinSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "game/weapons/controller/WeaponManager.h"
#include "game/weapons/ui/UIWeaponHelper.h"
#include "game/weapons/ui/WeaponKeys.h"

namespace content::ui {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using engine::ui::RectTransform;

namespace {

constexpr float kButtonSize = 150.0f;
constexpr float kGap = 20.0f;

Ref<Game::Weapons::UIWeaponHelper> AddSlotButton(const Ref<Transform>& row, int slot) {
    const float x = (static_cast<float>(slot) - (kWeaponSlotButtons - 1) * 0.5f) * (kButtonSize + kGap);
    const Ref<RectTransform> rect = Place(row, "Slot" + std::to_string(slot), Vector2(x, 0.0f),
                                          Vector2(kButtonSize, kButtonSize), Vector2(0.5f, 0.5f));
    GameObject& object = rect->gameObject();
    object.SetActive(false);
    const auto& sprites = engine::ui::UiModule::Instance().sprites();
    const auto background = object.AddComponent<engine::ui::Image>();
    background->sprite = sprites.Get("UISprite");
    background->SetColor(engine::Color(0.1f, 0.1f, 0.12f, 0.8f));
    const auto button = object.AddComponent<engine::ui::Button>();

    const Ref<RectTransform> iconRect = RectTransform::Create("Icon", engine::MakeRef(object.transform()));
    iconRect->Stretch();
    const auto icon = iconRect->gameObject().AddComponent<engine::ui::Image>();
    icon->raycastTarget = false;
    const Ref<RectTransform> markRect =
        RectTransform::Create("WaterMark", engine::MakeRef(object.transform()));
    markRect->Stretch();
    const auto mark = markRect->gameObject().AddComponent<engine::ui::Image>();
    mark->sprite = sprites.Get("Ring");
    mark->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.25f));
    mark->raycastTarget = false;

    const auto helper = object.AddComponent<Game::Weapons::UIWeaponHelper>();
    helper->RelatedSlotIndex = slot;
    // Set here: the panel starts closed, so the helper wakes (and would find them) only when it first opens.
    helper->Button = button;
    helper->ButtonIcon = background;
    helper->WeaponIcon = icon;
    helper->EmptySlotIcon = sprites.Get("Circle");
    helper->LockedSlotSprite = sprites.Get("Cross");
    helper->WaterMark = engine::MakeRef(markRect->gameObject());
    object.SetActive(true);
    return helper;
}

}  // namespace

Ref<GameObject> BuildWeaponChoice(const Ref<Transform>& game) {
    const Ref<RectTransform> root = RectTransform::Create("WeaponChoice", game);
    root->Stretch();
    const Ref<Transform> rootTransform = engine::MakeRef(root->transform());

    const Ref<RectTransform> row =
        Place(rootTransform, "ChooseWeapon", Vector2(0.0f, 0.0f),
              Vector2(kWeaponSlotButtons * (kButtonSize + kGap), kButtonSize + kGap), Vector2(0.5f, 0.5f));
    // The keys count the buttons from 1, as the keyboard's number keys do: "Weapon1" is slot 0, the fists.
    const auto keys = root->gameObject().AddComponent<Game::Weapons::WeaponKeys>();
    for (int slot = 0; slot < kWeaponSlotButtons; ++slot) {
        const auto button = AddSlotButton(engine::MakeRef(row->transform()), slot);
        keys->Slots.push_back({"Weapon" + std::to_string(slot + 1), button});
    }
    const Ref<GameObject> panel = engine::MakeRef(row->gameObject());
    panel->SetActive(false);

    const Ref<engine::ui::Button> open =
        engine::ui::DefaultControls::CreateButton(rootTransform, "WeaponsButton", "Weapons");
    const Ref<RectTransform> openRect = open->gameObject().GetComponent<RectTransform>();
    openRect->SetAnchorMin(Vector2(1.0f, 1.0f));
    openRect->SetAnchorMax(Vector2(1.0f, 1.0f));
    openRect->SetSizeDelta(Vector2(220.0f, 76.0f));
    // Top right, left of the two corner buttons (the form or get-in button and the scan or robot button
    // beside it), above the police warning's panel and clear of the column of move buttons below.
    openRect->SetAnchoredPosition(Vector2(-485.0f, -110.0f));
    open->onClick.AddListener([panel] {
        if (panel)
            panel->SetActive(!panel->activeSelf());
    });

    // Built in the same scene, the manager has not woken yet.
    if (const auto manager = engine::Object::FindObjectOfType<Game::Weapons::WeaponManager>())
        manager->chooseWeaponPanel = panel;
    return panel;
}

}  // namespace content::ui
