/*
 * Sets up three independent pieces of combat feedback: a combo panel with its manager, a fire pit
 * that deals periodic damage, and particles attached to the player for flight. Each helper builds
 * its objects and then wires them into the component that drives them. None of the three uses what
 * another has made.
 */
#include "content/scenes/CombatEffects.h"

#include <memory>

#include "content/settings/Layers.h"
#include "content/ui/Placement.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/weapons/areas/DamageOverTimeArea.h"
#include "game/weapons/combos/ComboManager.h"
#include "game/weapons/effects/AreaVFX.h"
#include "game/weapons/effects/VFXTriggerableOnFly.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using engine::render::ParticleSystem;

// The one source for the width of the embers, the spread of the flames, the trigger and the damage
// radii, so that what is seen and what hurts change together.
constexpr float kFirePitRadius = 1.5f;

void AddComboManager(const Ref<engine::Transform>& game) {
    const auto panel = ui::Place(game, "ComboPanel", Vector2(-220.0f, -330.0f), Vector2(360.0f, 90.0f),
                                 Vector2(1.0f, 1.0f));
    panel->gameObject().AddComponent<engine::ui::Image>()->SetColor(Color(0.0f, 0.0f, 0.0f, 0.35f));
    const Ref<engine::Transform> parent = engine::MakeRef(panel->transform());
    const auto text = engine::ui::DefaultControls::CreateText(parent, "ComboText", "");
    text->fontSize = 32;
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
    text->SetColor(Color(1.0f, 0.75f, 0.2f, 1.0f));
    const auto textRect = text->gameObject().GetComponent<engine::ui::RectTransform>();
    // Measured from the panel's centre, the text covers heights -10 to 40 and the slider below it
    // -36 to -20, both inside the panel's 90 units of height.
    textRect->SetSizeDelta(Vector2(340.0f, 50.0f));
    textRect->SetAnchoredPosition(Vector2(0.0f, 15.0f));
    const auto slider = engine::ui::DefaultControls::CreateSlider(parent, "ComboSlider");
    const auto sliderRect = slider->gameObject().GetComponent<engine::ui::RectTransform>();
    sliderRect->SetSizeDelta(Vector2(320.0f, 16.0f));
    sliderRect->SetAnchoredPosition(Vector2(0.0f, -28.0f));
    // A display, not a control.
    slider->SetInteractable(false);
    // Not every slider need have a handle, hence the check; hiding it leaves just the bar.
    if (slider->handleRect)
        slider->handleRect->gameObject().SetActive(false);

    // The manager lives on an object of its own, outside the panel, so hiding the panel does not
    // switch the manager off with it.
    const auto manager = GameObject::Create("ComboManager")->AddComponent<ComboManager>();
    manager->ComboPanel = engine::MakeRef(panel->transform());
    manager->ComboMeterText = text;
    manager->ComboMeterSlider = slider;
}

Ref<ParticleSystem> AddFlames(const Ref<engine::Transform>& parent, const char* name, const Color& color,
                              float rate, float size) {
    const Ref<GameObject> object = GameObject::Create(name, parent);
    const auto flames = object->AddComponent<ParticleSystem>();
    flames->startColor = color;
    flames->startSize = size;
    flames->startSpeed = 1.5f;
    flames->startLifetime = 0.8f;
    // Rate times lifetime gives the number alive at once: 30 a second for 0.8 s is about 24
    // flames. At speed 1.5 each travels about 1.2 before it dies.
    flames->emissionRate = rate;
    // 1.2 for a pit of 1.5. The margin of 0.3 leaves room for half a flame's size, 0.2, inside the
    // rim.
    flames->shapeRadius = kFirePitRadius * 0.8f;
    // Particles leave along the object's forward axis; the quarter turn about x points it upwards.
    flames->transform().SetLocalEulerAngles(Vector3(-90.0f, 0.0f, 0.0f));
    return flames;
}

void AddFirePit() {
    const Ref<GameObject> pit = GameObject::Create("FirePit");
    // Held inactive while the trigger, the visuals and the damage area are given their references
    // to one another, and activated once all are set.
    pit->SetActive(false);
    pit->transform().SetPosition(Vector3(kFirePitX, 0.0f, kFirePitZ));
    const Ref<engine::Transform> root = engine::MakeRef(pit->transform());
    const Ref<GameObject> embers = GameObject::Create("Embers", root);
    embers->transform().SetLocalPosition(Vector3(0.0f, 0.02f, 0.0f));
    // Scaled by the diameter, 3 across, and flattened to a thin disc lying just above the ground.
    embers->transform().SetLocalScale(Vector3(kFirePitRadius * 2.0f, 0.02f, kFirePitRadius * 2.0f));
    embers->AddComponent<engine::render::MeshFilter>(
        engine::render::PrimitiveMesh::Get(engine::render::PrimitiveType::Cylinder));
    const auto material = std::make_shared<engine::render::Material>("Diffuse");
    material->SetColor(Color(0.45f, 0.1f, 0.02f, 1.0f));
    embers->AddComponent<engine::render::MeshRenderer>(material);
    AddFlames(root, "Flames", Color(1.0f, 0.45f, 0.1f, 1.0f), 30.0f, 0.4f);

    // The volume reaches from below the ground to above a standing body's middle.
    const auto trigger = pit->AddComponent<engine::physics::SphereCollider>();
    // With the centre at 0.5, the sphere reaches from -1 to 2 in height. At ground level its
    // radius is about 1.41, slightly inside the embers' edge.
    trigger->radius = kFirePitRadius;
    trigger->center = Vector3(0.0f, 0.5f, 0.0f);
    const auto look = pit->AddComponent<AreaVFX>();
    // Found by the name given to AddFlames above, and the result is used without a check, so a
    // rename has to be made in both places.
    look->GameObjects = {engine::MakeRef(root->Find("Flames")->gameObject())};
    look->SampleCollider = trigger;
    // One over the radius, about 0.667: a radius of 1.5 times this gives 1 on x and z.
    look->ScaleMultiplier = Vector3(1.0f / kFirePitRadius, 0.0f, 1.0f / kFirePitRadius);
    const auto area = pit->AddComponent<DamageOverTimeArea>();
    area->TriggerCollider = trigger;
    area->AffectedLayers = 1 << layers::Character;
    // Equal limits pin the area to one fixed size.
    area->MinRadius = kFirePitRadius;
    area->MaxRadius = kFirePitRadius;
    // One tick a second, so the damage per tick is also the damage per second; changing the period
    // changes the pit's strength.
    area->TicPeriod = 1.0f;
    area->DamagePerTic = kFirePitDamagePerTic;
    // The leading :: names the global type, which shares its name with the member being set.
    area->DamageType = ::DamageType::Instant;
    area->VisualEffects = look;
    pit->SetActive(true);
}

void AddFlyParticles(const Ref<Game::Character::CharacterController::Player>& player) {
    const Ref<GameObject> object = GameObject::Create("FlyParticles", engine::MakeRef(player->transform()));
    object->transform().SetLocalPosition(Vector3(0.0f, 0.2f, 0.0f));
    const auto particles = object->AddComponent<ParticleSystem>();
    // Keeps the particles from starting by themselves; the component added last holds them and is
    // left to trigger them.
    particles->playOnAwake = false;
    particles->startColor = Color(0.6f, 0.85f, 1.0f, 0.8f);
    particles->startSize = 0.15f;
    particles->startSpeed = 0.5f;
    particles->startLifetime = 0.6f;
    particles->emissionRate = 30.0f;
    object->AddComponent<VFXTriggerableOnFly>()->ParticleSystems = {particles};
}

}  // namespace

// The player must exist, because the particles are hung on its transform. The game transform only
// carries the panel; the pit and the manager are created without a parent.
void AddCombosAndFirePit(const Ref<engine::Transform>& game,
                         const Ref<Game::Character::CharacterController::Player>& player) {
    AddComboManager(game);
    AddFirePit();
    AddFlyParticles(player);
}

}  // namespace content
