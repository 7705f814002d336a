/*
 * Checks how saved JSON text turns back into typed values. The plain JSONDeserialize picks the
 * kind from the text's "$type" tag, while the templated form is told the kind by its caller and
 * treats the text more leniently. Both reject empty text by throwing.
 */
#include "game/core/save/PalmoraSerializier.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/JsonError.h"
#include "game/modes/achievements/Achievement.h"
#include "game/modes/achievements/SuicideAchievment.h"

namespace {

using Record = Achievement::SaveLoadAchievmentStruct;
using Serializer = ::PalmoraSerializier;

TEST(PalmoraSerializier, RebuildsWhatTheTagNamesAndNothingElse) {
    const Serializer::Value record =
        Serializer::JSONDeserialize(Serializer::JSONSerialize(Record(true, 2, 3)));
    ASSERT_FALSE(record.IsScalar());
    EXPECT_TRUE(record.Is<Record>());
    EXPECT_EQ(record.Get<Record>().achiveTarget, 3);
    // Get checks the kind held and does not convert, so a wrong type throws.
    EXPECT_THROW(record.Get<int32_t>(), engine::JsonTypeError);

    const Serializer::Value death =
        Serializer::JSONDeserialize(R"({"$content":"Falling","$type":"SuicideAchievment+DethType"})");
    EXPECT_TRUE(death.IsScalar());
    EXPECT_EQ(death.KindName(), "SuicideAchievment+DethType");

    // Each text parses but yields nothing: an unknown tag, a quoted number under an integer tag,
    // and 2147483648, one past the int32_t maximum, among them.
    for (const char* nothing :
         {"null", R"({"$type":"Game.Evil","x":1})", R"({"$content":"1","$type":"System.Int32"})",
          R"({"$content":2147483648,"$type":"System.Int32"})", R"({"$ref":"1"})"}) {
        SCOPED_TRACE(nothing);
        EXPECT_TRUE(Serializer::JSONDeserialize(nothing).IsNothing());
    }
    // Untagged: a scalar stays a scalar; an object is of no known kind.
    EXPECT_TRUE(Serializer::JSONDeserialize("42").IsScalar());
    // A member name that Record also has is not enough to make the object a Record.
    const Serializer::Value untagged = Serializer::JSONDeserialize(R"({"isDone":true})");
    EXPECT_FALSE(untagged.IsNothing() || untagged.IsScalar() || untagged.Is<Record>());
    try {
        // Caught by hand rather than with EXPECT_THROW so that the message can be compared too.
        Serializer::JSONDeserialize("");
        FAIL();
    } catch (const engine::JsonParseError& error) {
        EXPECT_STREQ(error.what(), "No input");
    }
    EXPECT_THROW(Serializer::JSONDeserialize("{\"a\":"), engine::JsonParseError);
}

TEST(PalmoraSerializier, ReadsTextAssetsAsTheDeclaredKindLeniently) {
    // A member of the wrong type keeps its default and an unknown one is skipped, without losing
    // the valid achiveTarget beside them.
    const Record untagged =
        Serializer::JSONDeserialize<Record>(R"({"achiveTarget":9,"isDone":"yes","extra":[1]})");
    EXPECT_EQ(untagged.achiveTarget, 9);
    EXPECT_FALSE(untagged.isDone);
    EXPECT_EQ(
        Serializer::JSONDeserialize<Record>(Serializer::JSONSerialize(Record(true, 1, 2))).achiveCounter, 1);
    EXPECT_EQ(Serializer::JSONDeserialize<SuicideAchievment::DethType>(R"("Drowing")"),
              SuicideAchievment::DethType::Drowing);
    EXPECT_THROW(Serializer::JSONDeserialize<Record>(""), engine::JsonParseError);
}

}  // namespace
