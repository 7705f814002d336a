// The built-in desktop mapping against the game's reading of its names: which actions are live where.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/input/DesktopMapping.h"

namespace {

using engine::input::DesktopMapping;

// Where the game reads a name. The body keeps reading the hub's actions in vehicles (the rope input and the
// weapon request are handed on there), and the minimap reads its keys everywhere, so every name not listed
// as a vehicle's own is live in every situation.
enum Situation : unsigned { OnFoot = 1, Car = 2, Bike = 4, Copter = 8, Tank = 16, Mech = 32, Anywhere = 63 };

unsigned LiveIn(const std::string& name) {
    static const std::map<std::string, unsigned> vehicleOwn = {
        {"Lean", Bike},        {"Vertical_Heli", Copter}, {"TurnLeft", Mech},
        {"TurnRight", Mech},   {"Fire2", Mech | Copter | Tank}, {"Radio", Car},
    };
    const auto found = vehicleOwn.find(name);
    return found == vehicleOwn.end() ? Anywhere : found->second;
}

// The device control behind a source, whatever its sign or factor.
std::string Control(const DesktopMapping::Source& source) {
    using Kind = DesktopMapping::Source::Kind;
    switch (source.kind) {
        case Kind::Key: return "key " + std::to_string(source.code);
        case Kind::PadButton: return "pad button " + std::to_string(source.code);
        case Kind::PadAxis: return "pad axis " + std::to_string(source.code);
        case Kind::MouseAxis: return "mouse " + source.mouseAxis;
    }
    return "";
}

TEST(DesktopMapping, EachDefaultControlFeedsOneActionAtATime) {
    const DesktopMapping mapping = DesktopMapping::Default();
    std::map<std::string, std::vector<std::string>> namesByControl;
    for (const auto* section : {&mapping.axes, &mapping.buttons}) {
        for (const DesktopMapping::Binding& binding : *section) {
            for (const DesktopMapping::Source& source : binding.sources)
                namesByControl[Control(source)].push_back(binding.name);
        }
    }
    for (const auto& [control, names] : namesByControl) {
        for (size_t i = 0; i < names.size(); ++i) {
            for (size_t j = i + 1; j < names.size(); ++j) {
                EXPECT_EQ(LiveIn(names[i]) & LiveIn(names[j]), 0u)
                    << names[i] << " and " << names[j] << " share " << control << " and are live at once";
            }
        }
    }
}

TEST(DesktopMapping, TheGamepadReachesEveryOnFootActionOfTheKeys) {
    const DesktopMapping mapping = DesktopMapping::Default();
    const auto hasPad = [](const DesktopMapping::Binding& binding) {
        for (const DesktopMapping::Source& source : binding.sources) {
            if (source.kind == DesktopMapping::Source::Kind::PadButton ||
                source.kind == DesktopMapping::Source::Kind::PadAxis)
                return true;
        }
        return false;
    };
    // Walking slowly is the stick held part of the way; the body switch is a development key.
    const std::vector<std::string> onFoot = {"Horizontal", "Vertical", "Horizontal_R", "Vertical_R", "Reset",
                                             "Aim",        "Fire",     "Crouch",       "Jump",       "Sprint",
                                             "Jab",        "Cross",    "ShootRope",    "Fly",        "Action",
                                             "SuperKick"};
    for (const std::string& name : onFoot) {
        bool found = false;
        for (const auto* section : {&mapping.axes, &mapping.buttons}) {
            for (const DesktopMapping::Binding& binding : *section) {
                if (binding.name == name) {
                    found = true;
                    EXPECT_TRUE(hasPad(binding)) << name << " has no gamepad control";
                }
            }
        }
        EXPECT_TRUE(found) << name;
    }
}

}  // namespace
