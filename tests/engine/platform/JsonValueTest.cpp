/*
 * Checks JsonValue as a tree that can be built, searched, compared, copied and moved. Nested
 * builds very deep documents and Innermost walks down to the last container, both with loops, so
 * the deep test exercises the value's own copy, comparison and destruction rather than the
 * helpers' stack use. Further tests cover member order with repeated names, the split between
 * integers and floats, and assigning a child over the parent that owns it.
 */
#include "engine/platform/JsonValue.h"

#include <gtest/gtest.h>

#include "engine/platform/JsonError.h"

namespace engine {
namespace {

constexpr int kDeep = 100'000;

// [[[ ... [1] ... ]]] or {"a":{"a":...{"a":1}}}, built without recursion.
JsonValue Nested(bool objects, int depth) {
    JsonValue root = objects ? JsonValue::MakeObject() : JsonValue::MakeArray();
    JsonValue* inner = &root;
    // Starts at 1 because the root is already the first level: depth 3 adds two containers and
    // gives [[[1]]].
    for (int i = 1; i < depth; ++i) {
        JsonValue child = objects ? JsonValue::MakeObject() : JsonValue::MakeArray();
        // Add and Push return a reference to the stored child, which becomes the next container to
        // fill.
        inner = objects ? &inner->Add("a", std::move(child)) : &inner->Push(std::move(child));
    }
    if (objects) {
        inner->Add("a", 1);
    } else {
        inner->Push(1);
    }
    return root;
}

JsonValue& Innermost(JsonValue& value) {
    JsonValue* inner = &value;
    // A number has size 0, so the walk stops at the container holding it and the caller can still
    // replace that number.
    while (inner->size() > 0 && (inner->IsArray() ? inner->AsArray()[0] : inner->AsObject()[0].second).size() > 0) {
        inner = inner->IsArray() ? &inner->AsArray()[0] : &inner->AsObject()[0].second;
    }
    return *inner;
}

TEST(JsonValue, DeepDocumentsCopyCompareAndDestroyWithoutRecursion) {
    for (const bool objects : {false, true}) {
        SCOPED_TRACE(objects ? "objects" : "arrays");
        const JsonValue original = Nested(objects, kDeep);
        JsonValue copy = original;
        EXPECT_TRUE(copy == original);

        // Changing only the deepest number shows that the copy shares nothing with the original
        // and that comparison reaches the bottom.
        JsonValue& leaf = Innermost(copy);
        (leaf.IsArray() ? leaf.AsArray()[0] : leaf.AsObject()[0].second) = 2;
        EXPECT_FALSE(copy == original);

        JsonValue assigned;
        assigned = original;
        EXPECT_TRUE(assigned == original);
    }
}

TEST(JsonValue, ObjectsKeepMemberOrderAndFindTheFirstOfAName) {
    JsonValue object = JsonValue::MakeObject();
    object.Add("z", 1);
    object.Add("a", 2);
    object.Add("z", 3);
    // Set appends "m" because the name is new, but replaces the value of "a" in place, so the
    // order becomes z, a, z, m.
    object.Set("m", "text");
    object.Set("a", 4);

    const JsonValue::Object& members = object.AsObject();
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0].first, "z");
    EXPECT_EQ(members[1].first, "a");
    EXPECT_EQ(members[1].second.AsInt(), 4);
    EXPECT_EQ(members[3].first, "m");
    EXPECT_EQ(object.Find("z")->AsInt(), 1);
    EXPECT_EQ(object.Find("missing"), nullptr);

    // Only the first "z" goes, which uncovers the second one with value 3.
    EXPECT_TRUE(object.Remove("z"));
    EXPECT_EQ(object.Find("z")->AsInt(), 3);
    EXPECT_FALSE(object.Remove("missing"));
}

TEST(JsonValue, IntegersAndFloatsStayApart) {
    EXPECT_FALSE(JsonValue(1) == JsonValue(1.0));
    // Equality ignores whether a float came from single precision; IsSingle still tells the two
    // apart.
    EXPECT_TRUE(JsonValue(0.5f) == JsonValue(0.5));
    EXPECT_TRUE(JsonValue(0.5f).IsSingle());
    EXPECT_FALSE(JsonValue(0.5).IsSingle());
    EXPECT_DOUBLE_EQ(JsonValue(3).AsDouble(), 3.0);
    EXPECT_THROW(JsonValue(1.5).AsInt(), JsonError);
    EXPECT_THROW(JsonValue("1").AsDouble(), JsonError);
    EXPECT_THROW(JsonValue(1).Push(2), JsonError);
    EXPECT_THROW(JsonValue::MakeArray().Add("a", 1), JsonError);
}

TEST(JsonValue, AssigningAChildToItsParentIsSafe) {
    JsonValue value = Nested(false, 3);
    // The source lives inside the target, so its contents must be taken out before the old array
    // is destroyed. [[[1]]] becomes [[1]].
    value = std::move(value.AsArray()[0]);
    ASSERT_TRUE(value.IsArray());
    EXPECT_EQ(value.AsArray()[0].AsArray()[0].AsInt(), 1);

    JsonValue copied = Nested(true, 3);
    copied = copied.AsObject()[0].second;
    EXPECT_EQ(copied.Find("a")->Find("a")->AsInt(), 1);
}

}  // namespace
}  // namespace engine
