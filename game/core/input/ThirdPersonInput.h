#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Vector2.h"
#include "engine/input/VirtualName.h"
#include "game/core/input/GameInput.h"

namespace Game::Character::Input {

// The third-person preset: the right stick (or the locked pointer) rotates, the left stick moves, smoothed,
// and the on-screen buttons fill their slots.
class ThirdPersonInput : public GameInput {
    ENGINE_COMPONENT(ThirdPersonInput)
public:
    static constexpr std::string_view ResetName = "Reset";
    static constexpr std::string_view HorizontalRName = "Horizontal_R";
    static constexpr std::string_view VerticalRName = "Vertical_R";
    static constexpr std::string_view MouseXName = "Mouse X";
    static constexpr std::string_view MouseYName = "Mouse Y";
    static constexpr std::string_view HorizontalName = "Horizontal";
    static constexpr std::string_view VerticalName = "Vertical";
    static constexpr std::string_view AimName = "Aim";
    static constexpr std::string_view FireName = "Fire";
    static constexpr std::string_view CrouchName = "Crouch";
    static constexpr std::string_view WalkName = "Walk";
    static constexpr std::string_view JumpName = "Jump";
    static constexpr std::string_view SprintName = "Sprint";
    static constexpr std::string_view JabName = "Jab";
    static constexpr std::string_view CrossName = "Cross";
    static constexpr std::string_view ShootRopeName = "ShootRope";
    static constexpr std::string_view FlyName = "Fly";
    static constexpr std::string_view ActionName = "Action";

    // The buttons after Reset, in the order their slots are written.
    static constexpr std::array<std::pair<InputType, std::string_view>, 11> ButtonSlots{{
        {InputType::Aim, AimName},
        {InputType::Fire, FireName},
        {InputType::Crouch, CrouchName},
        {InputType::Walk, WalkName},
        {InputType::Jump, JumpName},
        {InputType::Sprint, SprintName},
        {InputType::MeleeArm, JabName},
        {InputType::MeleeFoot, CrossName},
        {InputType::ShootRope, ShootRopeName},
        {InputType::Fly, FlyName},
        {InputType::Action, ActionName},
    }};

    // What the controls read in one frame.
    struct Readings {
        engine::Vector2 look;     // "Horizontal_R", "Vertical_R"
        engine::Vector2 pointer;  // "Mouse X", "Mouse Y", scaled to the look's per-frame amounts
        bool pointerLocked = false;
        engine::Vector2 move;  // "Horizontal", "Vertical"
        bool reset = false;
        std::array<bool, ButtonSlots.size()> buttons{};  // held, in ButtonSlots order
    };

    InputPreset PresetType() const override { return InputPreset::ThirdPerson; }
    void UpdateInput(Inputs& inputs) override;
    // Fills the slots from one frame's readings.
    void Apply(Inputs& inputs, const Readings& readings);

private:
    using Name = engine::input::VirtualName;
    template <size_t... I>
    static std::array<Name, sizeof...(I)> ButtonNames(std::index_sequence<I...>) {
        return {Name(std::string(ButtonSlots[I].second))...};
    }

    Readings Read() const;

    // Read every frame: each keeps its place in the registry.
    Name horizontalR{std::string(HorizontalRName)};
    Name verticalR{std::string(VerticalRName)};
    Name mouseX{std::string(MouseXName)};
    Name mouseY{std::string(MouseYName)};
    Name horizontal{std::string(HorizontalName)};
    Name vertical{std::string(VerticalName)};
    Name resetButton{std::string(ResetName)};
    std::array<Name, ButtonSlots.size()> buttons = ButtonNames(std::make_index_sequence<ButtonSlots.size()>());
};

}  // namespace Game::Character::Input
