#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The identifiers of weapons and abilities, for pickups, combos and old saves (which keep a flag under each
// value name, in this order).
enum class WeaponNameList : int32_t {
    SuperKick = -11,
    Ability = -10,
    Any = -2,
    None = -1,
    Fists = 0,
    Baton,
    Bat,
    SmallKnife,
    Crowbar,
    GolfClub,
    Knife,
    Axe,
    Glock,
    Magnum,
    DesertEagle,
    Ak74,
    M4A1,
    PKM,
    Shotgun,
    ShortShotgun,
    SPAS,
    Uzi,
    Launcher,
    Blaster,
    Lasergun,
    Railgun,
    FLASH,
    RPG,
    Minigun,
    PlasmaBlades,
    PlasmaLauncher,
    RocketLauncher,
    BFG,
    Cannon,
};

// Each value with its name. Saves keep a flag under each name, so a name is found by its value here and
// never by arithmetic on the numbers, which are not contiguous.
struct WeaponNameListEntry {
    WeaponNameList value;
    std::string_view name;
};

inline constexpr std::array<WeaponNameListEntry, 34> WeaponNameListEntries = {{
    {WeaponNameList::SuperKick, "SuperKick"},
    {WeaponNameList::Ability, "Ability"},
    {WeaponNameList::Any, "Any"},
    {WeaponNameList::None, "None"},
    {WeaponNameList::Fists, "Fists"},
    {WeaponNameList::Baton, "Baton"},
    {WeaponNameList::Bat, "Bat"},
    {WeaponNameList::SmallKnife, "SmallKnife"},
    {WeaponNameList::Crowbar, "Crowbar"},
    {WeaponNameList::GolfClub, "GolfClub"},
    {WeaponNameList::Knife, "Knife"},
    {WeaponNameList::Axe, "Axe"},
    {WeaponNameList::Glock, "Glock"},
    {WeaponNameList::Magnum, "Magnum"},
    {WeaponNameList::DesertEagle, "DesertEagle"},
    {WeaponNameList::Ak74, "Ak74"},
    {WeaponNameList::M4A1, "M4A1"},
    {WeaponNameList::PKM, "PKM"},
    {WeaponNameList::Shotgun, "Shotgun"},
    {WeaponNameList::ShortShotgun, "ShortShotgun"},
    {WeaponNameList::SPAS, "SPAS"},
    {WeaponNameList::Uzi, "Uzi"},
    {WeaponNameList::Launcher, "Launcher"},
    {WeaponNameList::Blaster, "Blaster"},
    {WeaponNameList::Lasergun, "Lasergun"},
    {WeaponNameList::Railgun, "Railgun"},
    {WeaponNameList::FLASH, "FLASH"},
    {WeaponNameList::RPG, "RPG"},
    {WeaponNameList::Minigun, "Minigun"},
    {WeaponNameList::PlasmaBlades, "PlasmaBlades"},
    {WeaponNameList::PlasmaLauncher, "PlasmaLauncher"},
    {WeaponNameList::RocketLauncher, "RocketLauncher"},
    {WeaponNameList::BFG, "BFG"},
    {WeaponNameList::Cannon, "Cannon"},
}};

// The value names in declared order (the keys the save resets delete).
inline constexpr std::array<std::string_view, WeaponNameListEntries.size()> WeaponNameListNames = [] {
    std::array<std::string_view, WeaponNameListEntries.size()> names{};
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = WeaponNameListEntries[i].name;
    return names;
}();

// The value's name; empty for a number that names no value.
inline std::string_view NameOf(WeaponNameList weapon) {
    for (const auto& entry : WeaponNameListEntries)
        if (entry.value == weapon)
            return entry.name;
    return {};
}
