/*
 * Pins down the save layer's stored text, conversions, arrays and resets against a real
 * preferences store. StoreValue turns a value into JSON with a $type tag and saves it under a key,
 * and three readers differ in how they meet trouble: GetValue throws, ResolveValue writes its
 * default over the entry, and ResolveValueWitoutDefault returns an empty value and writes nothing.
 * Arrays are built from the same kind of entries, one per element plus a length. The tests use
 * Stored, Put and Has to reach raw entries, and Restart to make later reads depend on what was
 * saved.
 */
#include "game/core/save/BaseProfile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/JsonError.h"
#include "game/core/save/PalmoraSerializier.h"
#include "game/modes/achievements/Achievement.h"
#include "game/modes/achievements/SuicideAchievment.h"
#include "game/vehicles/VehicleList.h"
#include "tests/game/core/save/SaveStoreFixture.h"

namespace {

using namespace std::string_literals;
using Game::Vehicle::VehicleList;
using Record = Achievement::SaveLoadAchievmentStruct;

// Named after the class under test, which the tests therefore reach as ::BaseProfile.
class BaseProfile : public game_test::SaveStoreFixture {};

// In the string cases NUL and bell are written as the escapes \0 and \a, while the bytes 01 and 7F
// pass through raw. Characters beyond ASCII become four-digit hexadecimal escapes, and U+1F600,
// which does not fit four digits, becomes the surrogate pair d83d de00.
TEST_F(BaseProfile, WritesTheStoredTextOfEachKind) {
    struct Case {
        // The cases store different C++ types, so each wraps its own call and only the resulting
        // text is compared.
        std::function<void()> store;
        std::string text;
    };
    // Floating values get short digits that suit their own precision, so 0.1f gives 0.1, and a
    // whole one keeps its .0 as in 1.0. 123456789012345.0 is still written out in full while 1e15
    // takes an exponent; -0.0001 stays plain while 1e-7 becomes 1E-07. Enumerations are stored by
    // name, and a record's fields sit directly beside $type without a $content member.
    const Case cases[] = {
        {[] { ::BaseProfile::StoreValue(true, "k"); }, R"({"$content":true,"$type":"System.Boolean"})"},
        {[] { ::BaseProfile::StoreValue(int32_t{42}, "k"); }, R"({"$content":42,"$type":"System.Int32"})"},
        {[] { ::BaseProfile::StoreValue(int64_t{-7}, "k"); }, R"({"$content":-7,"$type":"System.Int64"})"},
        {[] { ::BaseProfile::StoreValue(0.5f, "k"); }, R"({"$content":0.5,"$type":"System.Single"})"},
        {[] { ::BaseProfile::StoreValue(0.1f, "k"); }, R"({"$content":0.1,"$type":"System.Single"})"},
        {[] { ::BaseProfile::StoreValue(1.0, "k"); }, R"({"$content":1.0,"$type":"System.Double"})"},
        {[] { ::BaseProfile::StoreValue(1e20, "k"); }, R"({"$content":1E+20,"$type":"System.Double"})"},
        {[] { ::BaseProfile::StoreValue(1e15, "k"); }, R"({"$content":1E+15,"$type":"System.Double"})"},
        {[] { ::BaseProfile::StoreValue(123456789012345.0, "k"); },
         R"({"$content":123456789012345.0,"$type":"System.Double"})"},
        {[] { ::BaseProfile::StoreValue(-0.0001, "k"); }, R"({"$content":-0.0001,"$type":"System.Double"})"},
        {[] { ::BaseProfile::StoreValue(1e-7, "k"); }, R"({"$content":1E-07,"$type":"System.Double"})"},
        {[] { ::BaseProfile::StoreValue(std::numeric_limits<float>::max(), "k"); },
         R"({"$content":3.4028235E+38,"$type":"System.Single"})"},
        {[] { ::BaseProfile::StoreValue("q\"b\\n\0a\ab\bt\tl\nf\fr\r\x01\x7f"s, "k"); },
         R"({"$content":"q\"b\\n\0a\ab\bt\tl\nf\fr\r)"
         "\x01\x7f"
         R"(","$type":"System.String"})"},
        {[] { ::BaseProfile::StoreValue("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"s, "k"); },
         R"({"$content":"\u00e9\u20ac\ud83d\ude00","$type":"System.String"})"},
        {[] { ::BaseProfile::StoreValue(VehicleList::Taxi, "k"); },
         R"({"$content":"Taxi","$type":"Game.Vehicle.VehicleList"})"},
        {[] { ::BaseProfile::StoreValue(SuicideAchievment::DethType::Falling, "k"); },
         R"({"$content":"Falling","$type":"SuicideAchievment+DethType"})"},
        {[] { ::BaseProfile::StoreValue(Record(false, 3, 10), "k"); },
         R"({"isDone":false,"achiveCounter":3,"achiveTarget":10,"$type":"Achievement+SaveLoadAchievmentStruct"})"},
        {[] {
             ::BaseProfile::StoreValue(std::map<std::string, bool>{{"a", true}, {"b", false}}, "k");
         },
         R"({"a":true,"b":false,"$type":"System.Collections.Generic.Dictionary`2[System.String,System.Boolean]"})"},
        {[] {
             ::BaseProfile::StoreValue(std::map<int32_t, int32_t>{{3, 10}}, "k");
         },
         R"({"$content":[{"Key":3,"Value":10}],"$type":"System.Collections.Generic.Dictionary`2[System.Int32,System.Int32]"})"},
    };
    // Every case writes the key k, so each store must also replace the entry of the case before,
    // whatever its kind was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        c.store();
        EXPECT_EQ(Stored("k"), c.text);
    }
}

TEST_F(BaseProfile, WhatWasStoredReadsBackAfterTheProcessDies) {
    // The s suffix keeps the text going past its embedded NUL; a plain literal converted to
    // std::string would end after "nul".
    const std::string awkward = "nul\0bell\a\x01 \xC3\xA9 \xF0\x9F\x98\x80"s;
    ::BaseProfile::StoreValue(awkward, "text");
    ::BaseProfile::StoreValue(std::numeric_limits<float>::max(), "float");
    ::BaseProfile::StoreValue(1.0000001f, "float7");
    ::BaseProfile::StoreValue(0.1 + 0.2, "double");
    ::BaseProfile::StoreValue(std::numeric_limits<int64_t>::min(), "long");
    ::BaseProfile::StoreValue(SuicideAchievment::DethType::Shooting, "death");
    ::BaseProfile::StoreValue(Record(true, 7, 9), "record");
    ::BaseProfile::StoreValue(std::map<int32_t, int32_t>{{1, 2}, {-3, 4}}, "map");
    // From here on the values must come from the store. 1.0000001f needs eight significant digits
    // and 0.1 + 0.2, which is 0.30000000000000004, needs seventeen, so a shorter stored text would
    // fail the exact comparisons below.
    Restart();

    EXPECT_EQ(::BaseProfile::ResolveValue<std::string>("text", ""), awkward);
    EXPECT_EQ(::BaseProfile::ResolveValue("float", 0.0f), std::numeric_limits<float>::max());
    EXPECT_EQ(::BaseProfile::ResolveValue("float7", 0.0f), 1.0000001f);
    EXPECT_EQ(::BaseProfile::ResolveValue("double", 0.0), 0.1 + 0.2);
    EXPECT_EQ(::BaseProfile::GetValue<int64_t>("long"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(::BaseProfile::ResolveValue("death", SuicideAchievment::DethType::None),
              SuicideAchievment::DethType::Shooting);
    const Record record = ::BaseProfile::GetValue<Record>("record");
    EXPECT_TRUE(record.isDone);
    EXPECT_EQ(record.achiveCounter, 7);
    EXPECT_EQ(record.achiveTarget, 9);
    EXPECT_EQ((::BaseProfile::ResolveValue("map", std::map<int32_t, int32_t>{})),
              (std::map<int32_t, int32_t>{{-3, 4}, {1, 2}}));
}

TEST_F(BaseProfile, UnreadableValuesAreReplacedByTheDefault) {
    // Asking for a key that was never stored also stores the default, so a read through
    // ResolveValue can write.
    EXPECT_FALSE(::BaseProfile::ResolveValue("never", false));
    EXPECT_EQ(Stored("never"), R"({"$content":false,"$type":"System.Boolean"})");

    const std::string unreadable[] = {
        R"({"$content":"abc","$type":"System.String"})",  // text that is no number
        "null",
        "{not json",
        R"({"$content":5,"$type":"Game.Unknown"})",
        R"({"$content":"5","$type":"System.Int32"})",         // a form that does not fit its kind
        R"({"$content":3000000000,"$type":"System.Int64"})",  // does not fit the asked kind
    };
    // Each text goes under the same key and so replaces the repaired value of the round before.
    // 3000000000 is refused because the largest int32_t is 2147483647.
    for (const std::string& text : unreadable) {
        SCOPED_TRACE(text);
        Put("n", text);
        EXPECT_EQ(::BaseProfile::ResolveValue<int32_t>("n", 6), 6);
        EXPECT_EQ(Stored("n"), R"({"$content":6,"$type":"System.Int32"})");
    }
    // The repair must have reached the store and not just the values held in memory.
    Restart();
    EXPECT_EQ(Stored("n"), R"({"$content":6,"$type":"System.Int32"})");
}

TEST_F(BaseProfile, ScalarsConvertToTheAskedKind) {
    ::BaseProfile::StoreValue(0.1f, "float");
    // Widening the float itself would give about 0.10000000149; the stored digits read as a double
    // give exactly 0.1.
    EXPECT_EQ(::BaseProfile::ResolveValue("float", 0.0), 0.1);
    ::BaseProfile::StoreValue(true, "bool");
    EXPECT_EQ(::BaseProfile::ResolveValue("bool", 0), 1);
    ::BaseProfile::StoreValue(2.5, "half");
    // The fraction is not rounded up: 2.5 gives 2, not 3.
    EXPECT_EQ(::BaseProfile::ResolveValue("half", 0), 2);
    ::BaseProfile::StoreValue(" 42"s, "digits");
    // Text tagged as a string converts when it reads as a number, leading space included. A string
    // under an Int32 tag is a different matter and counts as unreadable.
    EXPECT_EQ(::BaseProfile::ResolveValue("digits", 0), 42);
    ::BaseProfile::StoreValue(int32_t{3}, "three");
    EXPECT_TRUE(::BaseProfile::ResolveValue("three", false));
    // A conversion that succeeds leaves the entry alone: reading the 3 as a bool just before did
    // not turn the stored value into true.
    EXPECT_EQ(::BaseProfile::ResolveValue<std::string>("three", ""), "3");
    ::BaseProfile::StoreValue(VehicleList::Taxi, "taxi");
    // The entry holds the name Taxi, yet it can be read as the enumeration's number as well as its
    // name.
    EXPECT_EQ(::BaseProfile::ResolveValue("taxi", 0), 23);
    EXPECT_EQ(::BaseProfile::ResolveValue<std::string>("taxi", ""), "Taxi");
    // A number never becomes an enumeration value: the default replaces it.
    EXPECT_EQ(::BaseProfile::ResolveValue("three", VehicleList::Bike), VehicleList::Bike);
    EXPECT_EQ(Stored("three"), R"({"$content":"Bike","$type":"Game.Vehicle.VehicleList"})");
}

TEST_F(BaseProfile, AValueOfAnotherKindIsReplacedByTheDefaultButGetValueRefusesIt) {
    // A damaged save must not fail every later start: reads with a default repair the entry.
    const std::string otherKinds[] = {
        R"({"isDone":true,"achiveCounter":1,"achiveTarget":2,"$type":"Achievement+SaveLoadAchievmentStruct"})",
        R"({"a":true,"$type":"System.Collections.Generic.Dictionary`2[System.String,System.Boolean]"})",
        R"({"$content":[1,2],"$type":"System.Collections.Generic.Dictionary`2[System.Int32,System.Int32]"})",
        R"({"volume":1})",
        "[1,2,3]",
    };
    for (const std::string& text : otherKinds) {
        SCOPED_TRACE(text);
        Put("volume", text);
        // GetValue has to go first because it leaves the entry as it is; ResolveValue then
        // overwrites the damaged text with the default.
        EXPECT_THROW(::BaseProfile::GetValue<double>("volume"), engine::JsonTypeError);
        EXPECT_EQ(::BaseProfile::ResolveValue("volume", 0.75), 0.75);
        EXPECT_EQ(Stored("volume"), R"({"$content":0.75,"$type":"System.Double"})");
        // The damaged text is used again under a second key, because the entry for volume now
        // holds the repaired value.
        Put("flag", text);
        EXPECT_TRUE(::BaseProfile::ResolveValue("flag", true));
    }
    ::BaseProfile::StoreValue(Record(true, 1, 2), "record");
    EXPECT_TRUE((::BaseProfile::ResolveValue("record", std::map<std::string, bool>{{"x", true}})).contains("x"));
    // The read above has already replaced the record by the default map, so asking for the record
    // finds another kind.
    EXPECT_THROW(::BaseProfile::GetValue<Record>("record"), engine::JsonTypeError);
    // A scalar asked for as a record cannot be converted: the default replaces it.
    ::BaseProfile::StoreValue(int32_t{1}, "number");
    EXPECT_EQ(::BaseProfile::ResolveValue("number", Record(false, 0, 5)).achiveTarget, 5);
}

TEST_F(BaseProfile, AStoreThatCannotBeWrittenKeepsValuesInMemoryAndRetriesAtTheNextSave) {
    engine::Log::SetConsoleEnabled(false);
    const auto sink = std::make_shared<engine::MemoryLogSink>();
    engine::Log::AddSink(sink);
    // A short wait makes a blocked write give up soon instead of holding up the test.
    engine::Preferences::Store().SetLockWait(10);
    // Another process holds the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(engine::Preferences::Store().file().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once and not at the first write, so the very
    // next store runs into it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_NO_THROW(::BaseProfile::StoreValue(int32_t{5}, "while-locked"));
    // Resolving an unknown key writes its default, so this is the second write the lock turns
    // away. Both values are still served from memory.
    EXPECT_EQ(::BaseProfile::ResolveValue<int32_t>("default-while-locked", 9), 9);
    EXPECT_EQ(::BaseProfile::ResolveValue<int32_t>("while-locked", 0), 5);
    EXPECT_TRUE(engine::Preferences::Store().HasUnsavedChanges());
    EXPECT_EQ(sink->Count(engine::LogLevel::Warning), 1u);  // said once, not at every store

    // Ending the transaction frees the lock. The next store then saves the two waiting values
    // along with its own.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ::BaseProfile::StoreValue(int32_t{1}, "after");
    EXPECT_FALSE(engine::Preferences::Store().HasUnsavedChanges());
    Restart();
    EXPECT_EQ(::BaseProfile::ResolveValue<int32_t>("while-locked", 0), 5);
    EXPECT_EQ(Stored("default-while-locked"), R"({"$content":9,"$type":"System.Int32"})");
    engine::Log::RemoveSink(sink);
}

TEST_F(BaseProfile, ReadingWithoutDefaultNeverWrites) {
    engine::Log::SetConsoleEnabled(false);
    const auto sink = std::make_shared<engine::MemoryLogSink>();
    engine::Log::AddSink(sink);
    // With no default to fall back on, the answer is the type's empty value: 0, an empty text, or
    // a record whose target is 0. The logged key carries the prefix v1_3_ that the caller did not
    // pass.
    EXPECT_EQ(::BaseProfile::ResolveValueWitoutDefault<int32_t>("missing"), 0);
    EXPECT_TRUE(sink->Contains("BaseProfile: Error loading value with key = v1_3_missing"));
    EXPECT_FALSE(Has("missing"));
    EXPECT_EQ(::BaseProfile::ResolveValueWitoutDefault<Record>("missing").achiveTarget, 0);
    EXPECT_EQ(::BaseProfile::ResolveValueWitoutDefault<std::string>("missing"), "");

    // GetValue reports an entry holding JSON null with the same exception as a key that does not
    // exist.
    EXPECT_THROW(::BaseProfile::GetValue<int32_t>("missing"), NullValueStoredExeption);
    Put("null", "null");
    EXPECT_THROW(::BaseProfile::GetValue<Record>("null"), NullValueStoredExeption);
    ::BaseProfile::StoreValue(int64_t{1} << 40, "long");
    // 2 to the power of 40 needs more than 32 bits, so a detour through int32_t would lose it.
    EXPECT_EQ(::BaseProfile::GetValue<int64_t>("long"), int64_t{1} << 40);
    EXPECT_FALSE(Has("missing"));
    engine::Log::RemoveSink(sink);
}

TEST_F(BaseProfile, ArraysKeepTheirLengthAndOneEntryPerElement) {
    EXPECT_TRUE(::BaseProfile::ResolveArray<int32_t>("Never").empty());
    // Reading an unknown array stores a length of 0, just as ResolveValue stores its default.
    EXPECT_EQ(Stored("NeverLength"), R"({"$content":0,"$type":"System.Int32"})");

    ::BaseProfile::StoreArray(std::vector<int32_t>{1, 2, 3, 4, 5}, "CarsList");
    ::BaseProfile::StoreArray(std::vector<int32_t>{7, 8, 9}, "CarsList");
    // The shorter store overwrites elements 0 to 2 and sets the length to 3, leaving the 4 and 5
    // of the longer one at indexes 3 and 4. Reading stops at the length, so these leftovers do not
    // show.
    EXPECT_EQ(::BaseProfile::ResolveArray<int32_t>("CarsList"), (std::vector<int32_t>{7, 8, 9}));
    EXPECT_EQ(Stored("CarsList3"), R"({"$content":4,"$type":"System.Int32"})");
    EXPECT_TRUE(Has("CarsList4"));

    ::BaseProfile::StoreLastElementOfArray("first"s, "Names");
    // Appending to an array that does not exist begins it: the element goes to index 0 and the
    // length becomes 1. The next append goes to index 1.
    EXPECT_EQ(Stored("NamesLength"), R"({"$content":1,"$type":"System.Int32"})");
    EXPECT_EQ(Stored("Names0"), R"({"$content":"first","$type":"System.String"})");
    ::BaseProfile::StoreLastElementOfArray("second"s, "Names");
    Restart();
    EXPECT_EQ(::BaseProfile::ResolveArray<std::string>("Names"),
              (std::vector<std::string>{"first", "second"}));

    ::BaseProfile::ClearArray("Empty");
    // Clearing leaves an explicit length of 0, even for an array that was never stored.
    EXPECT_EQ(Stored("EmptyLength"), R"({"$content":0,"$type":"System.Int32"})");
    ::BaseProfile::ClearArray("CarsList");
    EXPECT_FALSE(Has("CarsList0"));
    EXPECT_FALSE(Has("CarsList2"));
    EXPECT_TRUE(Has("CarsList3"));  // beyond the stored length: not part of the array any more
    EXPECT_EQ(Stored("CarsListLength"), R"({"$content":0,"$type":"System.Int32"})");
    // A damaged length reads as no elements.
    ::BaseProfile::StoreValue(int32_t{-2}, "BrokenLength");
    EXPECT_TRUE(::BaseProfile::ResolveArray<int32_t>("Broken").empty());
}

TEST_F(BaseProfile, SettingsKeepTheirKindsAndDefaults) {
    EXPECT_EQ(::BaseProfile::SoundVolume(), 1.0f);
    // The first read stores its default as a Double, whereas the music setter below stores a
    // Single, so the kind of a volume entry is not fixed.
    EXPECT_EQ(Stored("SoundVolume"), R"({"$content":1.0,"$type":"System.Double"})");
    ::BaseProfile::SetSoundVolume(0.3f);
    EXPECT_EQ(::BaseProfile::SoundVolume(), 0.3f);
    ::BaseProfile::SetMusicVolume(0.25f);
    EXPECT_EQ(Stored("MusicVolume"), R"({"$content":0.25,"$type":"System.Single"})");
    ::BaseProfile::SetSkipTraining(true);
    Restart();
    EXPECT_EQ(::BaseProfile::MusicVolume(), 0.25f);
    EXPECT_TRUE(::BaseProfile::SkipTraining());

    // This key is set straight through Preferences, yet ClearProfile removes it too: the clearing
    // reaches beyond the entries written by StoreValue.
    engine::Preferences::SetInt("PrivacyPolicyAcceptedKey", 1);
    ::BaseProfile::ClearProfile();
    Restart();
    EXPECT_FALSE(engine::Preferences::HasKey("PrivacyPolicyAcceptedKey"));
    EXPECT_EQ(::BaseProfile::MusicVolume(), 1.0f);
    EXPECT_FALSE(::BaseProfile::SkipTraining());
}

TEST_F(BaseProfile, VolumesReadWithinTheirLimitsWhateverIsStored) {
    struct Case {
        const char* text;
        float sound;
        // The music volume is a float: a number no float holds does not fit it, and reads as the default,
        // as an integer that does not fit does.
        float music;
    };
    // Sound volume can take in 1E+300 and -1E+300 and limits them to 1 and 0. Music volume cannot
    // convert either one to float, so both give its default of 1, the negative one included.
    // Numbers that a float can hold are limited to the range from 0 to 1 by both: 2.5 gives 1 and
    // -0.5 gives 0.
    const Case cases[] = {
        {R"({"$content":1E+300,"$type":"System.Double"})", 1.0f, 1.0f},
        {R"({"$content":-1E+300,"$type":"System.Double"})", 0.0f, 1.0f},
        {R"({"$content":2.5,"$type":"System.Double"})", 1.0f, 1.0f},
        {R"({"$content":-0.5,"$type":"System.Single"})", 0.0f, 0.0f},
        {R"({"$content":0.4,"$type":"System.Double"})", 0.4f, 0.4f},
    };
    for (const Case& c : cases) {
        // Both entries are written anew for each case, since reading an unreadable one may have
        // put the default in its place.
        Put("SoundVolume", c.text);
        Put("MusicVolume", c.text);
        EXPECT_FLOAT_EQ(::BaseProfile::SoundVolume(), c.sound) << c.text;
        EXPECT_FLOAT_EQ(::BaseProfile::MusicVolume(), c.music) << c.text;
    }
    Put("MusicVolume", R"({"$content":-1E+300,"$type":"System.Double"})");
    // To on its own throws for a number that does not fit, where MusicVolume answers with the
    // default. Going through Stored hands it the raw text, so nothing repairs the entry first.
    EXPECT_THROW(::BaseProfile::To<float>(PalmoraSerializier::JSONDeserialize(Stored("MusicVolume"))),
                 std::out_of_range);
    Put("MusicVolume", R"({"$content":3.40282346638529E+38,"$type":"System.Single"})");
    // The text lies slightly above the largest float, about 3.40282346638528860E+38, but rounds to
    // it, so it must be accepted and not treated as out of range.
    EXPECT_EQ(::BaseProfile::To<float>(PalmoraSerializier::JSONDeserialize(Stored("MusicVolume"))),
              std::numeric_limits<float>::max());
}

// Every kind of entry that one of the resets touches or must keep.
void FillProfile() {
    // The value is of no interest for these keys: the reset tests only ask whether each entry is
    // still there, so true serves for all of them.
    for (const char* key :
         {"Glock", "Cannon", "QwestStatus", "QwestArrow", "Health", "SpecialStat3", "SkipTraining", "Loadout",
          "Achievement1", "SoundVolume", "QualityLevel", "SocialBonus"}) {
        ::BaseProfile::StoreValue(true, key);
    }
    // Two elements give each array the entries 0 and 1 besides its length, so the tests can look
    // at either one.
    for (const char* array :
         {"CompletedTrainingsArray", "BoughtItemsKeys", "BoughtItemsValues", "GemsBoughtItemsKeys",
          "GemsBoughtItemsValues", "PlayerRelationsFactions", "PlayerRelationsValues", "Collections"}) {
        ::BaseProfile::StoreArray(std::vector<int32_t>{1, 2}, array);
    }
    // 5000 differs from the 120 stored below as the total of received gems, which lets the hard
    // reset test tell the two apart.
    for (const char* value : {"MoneyPlayerInfo", "GemsPlayerInfo", "ExperiencePlayerInfo", "LvLPlayerInfo",
                              "VipLvLPlayerInfo", "UpgradePointsPlayerInfo"}) {
        ::BaseProfile::StoreValue(int32_t{5000}, value);
    }
    ::BaseProfile::StoreValue(int32_t{120}, "AllReceivedGemsPlayerInfo");
    engine::Preferences::SetInt("PrivacyPolicyAcceptedKey", 1);
    engine::Preferences::SetString("VersionKey", "1.3");
    engine::Preferences::Save();
}

TEST_F(BaseProfile, TheSoftResetClearsThePerGameProgressOnly) {
    FillProfile();
    ::BaseProfile::ClearBaseProfileWithoutSystemSettingsAndXP();
    // The checks follow a restart, so the removals must have been saved and not just made in
    // memory.
    Restart();

    for (const char* gone :
         {"Glock", "Cannon", "QwestStatus", "QwestArrow", "Loadout", "CompletedTrainingsArray0",
          "BoughtItemsKeys1", "PlayerRelationsFactions0", "PlayerRelationsValues1"}) {
        EXPECT_FALSE(Has(gone)) << gone;
    }
    // ResolveArray stores a length of 0 when there is none, so this loop shows that the arrays
    // read as empty, not whether the reset kept their length entries.
    for (const char* empty :
         {"CompletedTrainingsArray", "BoughtItemsKeys", "PlayerRelationsFactions", "PlayerRelationsValues"}) {
        EXPECT_TRUE(::BaseProfile::ResolveArray<int32_t>(empty).empty()) << empty;
    }
    // The soft reset clears BoughtItemsKeys but keeps the elements of BoughtItemsValues, while the
    // arrays for items bought with gems stay whole. The money and gem totals are kept as well.
    for (const char* kept :
         {"Health", "SkipTraining", "Achievement1", "SoundVolume", "QualityLevel", "SocialBonus",
          "MoneyPlayerInfo", "AllReceivedGemsPlayerInfo", "BoughtItemsValues0", "GemsBoughtItemsKeys0",
          "GemsBoughtItemsValues1", "Collections1"}) {
        EXPECT_TRUE(Has(kept)) << kept;
    }
    EXPECT_FALSE(Has("HardReset"));
    EXPECT_TRUE(engine::Preferences::HasKey("PrivacyPolicyAcceptedKey"));
}

TEST_F(BaseProfile, TheHardResetAlsoClearsValuesStatsAndBoughtItems) {
    FillProfile();
    ::BaseProfile::ClearBaseProfileWithoutSystemSettingsWithAchivs();
    Restart();

    // Compared with the soft reset, Health, SpecialStat3, SkipTraining, BoughtItemsValues,
    // Collections and the player values other than gems now go too.
    for (const char* gone :
         {"Glock", "QwestArrow", "Health", "SpecialStat3", "SkipTraining", "Loadout",
          "CompletedTrainingsArray0", "BoughtItemsKeys0", "BoughtItemsValues1", "PlayerRelationsValues0",
          "Collections0", "MoneyPlayerInfo", "ExperiencePlayerInfo", "LvLPlayerInfo", "VipLvLPlayerInfo",
          "UpgradePointsPlayerInfo"}) {
        EXPECT_FALSE(Has(gone)) << gone;
    }
    // The gem count is not removed but set to the total ever received: 5000 before the reset, 120
    // after it. The total itself stays.
    EXPECT_EQ(::BaseProfile::GetValue<int32_t>("GemsPlayerInfo"), 120);
    EXPECT_EQ(::BaseProfile::GetValue<int32_t>("AllReceivedGemsPlayerInfo"), 120);
    // The hard reset leaves this mark behind; the soft reset does not.
    EXPECT_TRUE(::BaseProfile::GetValue<bool>("HardReset"));
    for (const char* kept : {"Achievement1", "SoundVolume", "QualityLevel", "SocialBonus",
                             "GemsBoughtItemsKeys0", "GemsBoughtItemsValues0"}) {
        EXPECT_TRUE(Has(kept)) << kept;
    }
    EXPECT_EQ(engine::Preferences::GetInt("PrivacyPolicyAcceptedKey"), 1);
    EXPECT_EQ(engine::Preferences::GetString("VersionKey"), "1.3");
}

TEST_F(BaseProfile, ValuesThatWouldNotReadBackAreRefusedBeforeAnythingIsWritten) {
    ::BaseProfile::StoreValue(int32_t{1}, "k");
    // The text from before the attempts is the yardstick: a refused store must leave this entry
    // exactly as it was.
    const std::string before = Stored("k");
    // Infinity and NaN have no JSON number, and broken UTF-8 could not be read back as the same
    // text. A map key called $type or $content would collide with the members that the stored form
    // uses itself.
    const std::function<void()> refused[] = {
        [] { ::BaseProfile::StoreValue(std::numeric_limits<float>::infinity(), "k"); },
        [] { ::BaseProfile::StoreValue(-std::numeric_limits<double>::infinity(), "k"); },
        [] { ::BaseProfile::StoreValue(std::numeric_limits<double>::quiet_NaN(), "k"); },
        [] { ::BaseProfile::StoreValue("caf\xe9"s, "k"); },          // a Latin-1 byte
        [] { ::BaseProfile::StoreValue("\xc0\x80"s, "k"); },        // an overlong NUL
        [] { ::BaseProfile::StoreValue("\xed\xa0\x80"s, "k"); },   // a surrogate
        [] { ::BaseProfile::StoreValue("ok\xe2\x82"s, "k"); },      // cut short
        [] { ::BaseProfile::StoreValue(std::map<std::string, bool>{{"$type", true}}, "k"); },
        [] { ::BaseProfile::StoreValue(std::map<std::string, bool>{{"a", true}, {"$content", false}}, "k"); },
        [] { ::BaseProfile::StoreArray(std::vector<float>{1.0f, std::numeric_limits<float>::infinity()}, "k"); },
    };
    for (size_t i = 0; i < std::size(refused); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(refused[i](), engine::JsonError);
        EXPECT_EQ(Stored("k"), before);
        // This matters for the array case: its first element is valid and only the second is not,
        // so the refusal must come before the length is stored.
        EXPECT_FALSE(Has("kLength"));
    }
    // What can be written reads back as it was.
    const std::string text = "z\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\\\"\t"s;
    ::BaseProfile::StoreValue(text, "text");
    ::BaseProfile::StoreValue(std::numeric_limits<float>::max(), "max");
    ::BaseProfile::StoreValue(std::map<std::string, bool>{{"type", true}, {"$", false}}, "map");
    // The map keys type and $ resemble the reserved names without matching them, so they are
    // ordinary keys and must survive the round trip.
    Restart();
    EXPECT_EQ(::BaseProfile::ResolveValue<std::string>("text", ""), text);
    EXPECT_EQ(::BaseProfile::ResolveValue("max", 0.0f), std::numeric_limits<float>::max());
    EXPECT_EQ((::BaseProfile::ResolveValue("map", std::map<std::string, bool>{})),
              (std::map<std::string, bool>{{"type", true}, {"$", false}}));
}

TEST_F(BaseProfile, ADamagedArrayLengthIsBoundedByTheStoredElements) {
    ::BaseProfile::StoreArray(std::vector<int32_t>{4, 5, 6}, "Cars");
    ::BaseProfile::StoreValue(int32_t{9}, "CarsList0");  // another key that starts with the same name
    // Following the damaged length would mean more than two billion lookups; the elements actually
    // stored bound the result to three.
    Put("CarsLength", R"({"$content":2147483647,"$type":"System.Int32"})");
    EXPECT_EQ(::BaseProfile::ResolveArray<int32_t>("Cars"), (std::vector<int32_t>{4, 5, 6}));

    ::BaseProfile::ClearArray("Cars");
    // Clearing is bounded in the same way, and it repairs the length to 0.
    EXPECT_EQ(::BaseProfile::GetValue<int32_t>("CarsLength"), 0);
    for (const char* gone : {"Cars0", "Cars1", "Cars2"})
        EXPECT_FALSE(Has(gone)) << gone;
    // CarsList0 starts with Cars, but the remaining List0 is no index, so the entry neither counts
    // as an element of Cars nor goes when Cars is cleared.
    EXPECT_TRUE(Has("CarsList0"));
    EXPECT_TRUE(::BaseProfile::ResolveArray<int32_t>("Cars").empty());
}

}  // namespace
