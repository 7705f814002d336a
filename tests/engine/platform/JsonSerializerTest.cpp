/*
 * Checks that C++ values survive the trip through JSON text by way of a type registry.
 * MakeRegistry ties each type to a stored name and to the code that visits or converts it, and the
 * fixture hands that registry to the serializer every test uses. Tests compare exact text, then
 * read it back to check values, runtime types and shared pointers. Strict reads throw, while
 * lenient reads keep what they can and list the problems. Because nodes own each other through
 * shared_ptr, tests that build cycles or long chains take them apart by hand.
 */
#include "engine/platform/JsonSerializer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/JsonError.h"

namespace {

using engine::JsonError;
using engine::JsonParseError;
using engine::JsonReader;
using engine::JsonTagging;
using engine::JsonTypeError;
using engine::JsonTypeRegistry;
using engine::JsonValue;

// The gap between 1 and 4 is used on purpose: 2 has no name, which lets a test check how an
// unnamed value is written.
enum class Weather { Sun = 0, Rain = 1, Fog = 4 };
// The values are single bits, so they can be combined: Read and Run together give 5.
enum class Access { None = 0, Read = 1, Write = 2, Run = 4 };

struct Progress {
    bool isDone = false;
    int32_t counter = 0;
    int32_t target = 0;
};

struct Loadout {
    std::map<std::string, int32_t> Weapons;
    std::vector<int32_t> Active;
    Weather weather = Weather::Sun;
};

struct Point3 {
    float x = 0, y = 0, z = 0;
};

// A small class family: an abstract base, a leaf, and a link that points at another node.
struct Node {
    Node() { ++live; }
    // The copy has to count itself as well, because the destructor subtracts one for every node,
    // copied or not.
    Node(const Node& other) : name(other.name) { ++live; }
    virtual ~Node() { --live; }
    static inline int live = 0;  // shows what a failed read leaves behind
    // Being pure virtual, this makes Node abstract: text can name "Game.Node", but no object can
    // be created for it.
    virtual bool IsLink() const = 0;
    std::string name;
};

struct Leaf : Node {
    bool IsLink() const override { return false; }
    double weight = 0;
};

struct Link : Node {
    bool IsLink() const override { return true; }
    // An owning pointer, so links that form a ring keep each other alive until one of these is
    // cleared.
    std::shared_ptr<Node> next;
    Point3 at;
};

// The fields of Node, shared by the visitors of its subclasses.
constexpr auto kNodeFields = [](auto& fields, auto& node) { fields("name", node.name); };

// Builds the registry that gives the tests their type names. Each object has one visitor serving
// both writing and reading, and the order of its fields calls is the member order in the text.
// Container types used only as fields, such as the map and vector in Loadout, need no entry here;
// the ones listed are written as tagged roots.
JsonTypeRegistry MakeRegistry() {
    JsonTypeRegistry registry;
    registry.Builtin<bool>("System.Boolean");
    registry.Builtin<int32_t>("System.Int32");
    registry.Builtin<int64_t>("System.Int64");
    registry.Builtin<float>("System.Single");
    registry.Builtin<double>("System.Double");
    registry.Builtin<std::string>("System.String");
    registry.Builtin<std::map<std::string, bool>>("Map[String,Boolean]");
    registry.Builtin<std::map<int32_t, int32_t>>("Map[Int32,Int32]");
    registry.Builtin<std::vector<std::shared_ptr<Node>>>("Game.Node[]");
    registry.Enum<Weather>("Game.Sky+Weather", {{Weather::Sun, "Sun"}, {Weather::Rain, "Rain"}, {Weather::Fog, "Fog"}});
    // The trailing true lets a value be written as several names, so 5 becomes "Read,Run". Weather
    // is registered without it.
    registry.Enum<Access>("Game.Access",
                          {{Access::None, "None"}, {Access::Read, "Read"}, {Access::Write, "Write"}, {Access::Run, "Run"}},
                          true);
    registry.Object<Progress>("Game.Achievement+Progress", [](auto& fields, auto& progress) {
        fields("isDone", progress.isDone);
        fields("counter", progress.counter);
        fields("target", progress.target);
    });
    registry.Object<Loadout>("Game.Loadout", [](auto& fields, auto& loadout) {
        fields("Weapons", loadout.Weapons);
        fields("Active", loadout.Active);
        fields("weather", loadout.weather);
    });
    registry.Custom<Point3>(
        "Engine.Point3",
        [](const Point3& p) {
            JsonValue array = JsonValue::MakeArray();
            // The coordinates are pushed as floats, so whole numbers keep their fraction in the
            // text: 1 is written as 1.0.
            for (const float v : {p.x, p.y, p.z}) array.Push(v);
            return array;
        },
        [](const JsonValue& form) {
            const JsonValue::Array& array = form.AsArray();
            // The count is checked before any element is indexed, so [1,2] ends in an error
            // instead of a read past the end of the array.
            if (array.size() != 3) throw JsonError("A point has three coordinates");
            return Point3{static_cast<float>(array[0].AsDouble()), static_cast<float>(array[1].AsDouble()),
                          static_cast<float>(array[2].AsDouble())};
        });
    registry.Object<Node>("Game.Node", kNodeFields);
    // The second type argument names the base, which is what relates a Leaf to a slot declared as
    // a Node pointer. Calling kNodeFields first puts "name" ahead of "weight" in the text.
    registry.Object<Leaf, Node>("Game.Leaf", [](auto& fields, auto& leaf) {
        kNodeFields(fields, leaf);
        fields("weight", leaf.weight);
    });
    registry.Object<Link, Node>("Game.Link", [](auto& fields, auto& link) {
        kNodeFields(fields, link);
        fields("next", link.next);
        fields("at", link.at);
    });
    return registry;
}

std::shared_ptr<Leaf> MakeLeaf(std::string name, double weight) {
    auto leaf = std::make_shared<Leaf>();
    leaf->name = std::move(name);
    leaf->weight = weight;
    return leaf;
}

std::shared_ptr<Link> MakeLink(std::string name, std::shared_ptr<Node> next) {
    auto link = std::make_shared<Link>();
    link->name = std::move(name);
    link->next = std::move(next);
    return link;
}

// Unlinks a chain one node at a time: letting the head go would destroy the chain recursively.
void Unchain(std::shared_ptr<Node> node) {
    while (node) {
        auto* link = dynamic_cast<Link*>(node.get());
        // Moving next out leaves the link empty before it is released, so its destructor has no
        // further node to destroy. A Leaf fails the cast, gives null and ends the loop.
        std::shared_ptr<Node> next = link != nullptr ? std::move(link->next) : nullptr;
        // This drops the loop's hold on the old node. The head itself lives on in the caller's
        // pointer, now with no next.
        node = std::move(next);
    }
}

// The fixture shares its name with the class under test, so the serializer has to be written as
// engine::JsonSerializer here.
class JsonSerializer : public ::testing::Test {
protected:
    // Must stay declared before serializer: members are initialised in declaration order, and the
    // serializer is constructed from the registry.
    const JsonTypeRegistry registry = MakeRegistry();
    const engine::JsonSerializer serializer{registry};
};

// Objects and maps with string keys take "$type" as their last member. Values that are not JSON
// objects, such as numbers, enums and points, are wrapped in "$content" so there is somewhere to
// put the tag. A map with integer keys also needs the wrapper, because it becomes a list of Key
// and Value pairs.
TEST_F(JsonSerializer, TaggedRootsMatchTheStoredTextForms) {
    Loadout loadout;
    loadout.Weapons = {{"Bat", 1}, {"Glock", 2}};
    loadout.Active = {3, 4};
    loadout.weather = Weather::Fog;

    EXPECT_EQ(serializer.ToText(true), R"({"$content":true,"$type":"System.Boolean"})");
    EXPECT_EQ(serializer.ToText(int32_t{42}), R"({"$content":42,"$type":"System.Int32"})");
    EXPECT_EQ(serializer.ToText(int64_t{-7}), R"({"$content":-7,"$type":"System.Int64"})");
    EXPECT_EQ(serializer.ToText(0.5f), R"({"$content":0.5,"$type":"System.Single"})");
    EXPECT_EQ(serializer.ToText(1.0), R"({"$content":1.0,"$type":"System.Double"})");
    EXPECT_EQ(serializer.ToText(std::string("a\"b")), R"({"$content":"a\"b","$type":"System.String"})");
    EXPECT_EQ(serializer.ToText(Weather::Rain), R"({"$content":"Rain","$type":"Game.Sky+Weather"})");
    EXPECT_EQ(serializer.ToText(Progress{false, 3, 10}),
              R"({"isDone":false,"counter":3,"target":10,"$type":"Game.Achievement+Progress"})");
    // Only the root is tagged. The fields have exactly their declared types, so the reader can
    // tell what they are without names.
    EXPECT_EQ(serializer.ToText(loadout),
              R"({"Weapons":{"Bat":1,"Glock":2},"Active":[3,4],"weather":"Fog","$type":"Game.Loadout"})");
    EXPECT_EQ(serializer.ToText(std::map<std::string, bool>{{"a", true}, {"b", false}}),
              R"({"a":true,"b":false,"$type":"Map[String,Boolean]"})");
    EXPECT_EQ(serializer.ToText(std::map<int32_t, int32_t>{{3, 10}}),
              R"({"$content":[{"Key":3,"Value":10}],"$type":"Map[Int32,Int32]"})");
    EXPECT_EQ(serializer.ToText(Point3{1, 2, 3}), R"({"$content":[1.0,2.0,3.0],"$type":"Engine.Point3"})");
    EXPECT_EQ(serializer.ToText(Progress{true, 1, 2}, JsonTagging::None), R"({"isDone":true,"counter":1,"target":2})");
}

TEST_F(JsonSerializer, ReadsBackWhatItWrites) {
    Loadout loadout;
    loadout.Weapons = {{"Bat", 1}};
    loadout.Active = {5};
    loadout.weather = Weather::Rain;
    const Loadout back = serializer.FromText<Loadout>(serializer.ToText(loadout));
    EXPECT_EQ(back.Weapons, loadout.Weapons);
    EXPECT_EQ(back.Active, loadout.Active);
    EXPECT_EQ(back.weather, Weather::Rain);

    const Progress progress = serializer.FromText<Progress>(serializer.ToText(Progress{true, 3, 10}));
    EXPECT_TRUE(progress.isDone);
    EXPECT_EQ(progress.target, 10);

    EXPECT_EQ(serializer.FromText<int32_t>(serializer.ToText(int32_t{-42})), -42);
    // The largest float checks that the written digits do not round up past the range when read
    // back; 1e39 is refused in a later test.
    EXPECT_EQ(serializer.FromText<float>(serializer.ToText(std::numeric_limits<float>::max())),
              std::numeric_limits<float>::max());
    // The explicit length of 3 keeps the NUL and the y; without it the string would end after x.
    EXPECT_EQ(serializer.FromText<std::string>(serializer.ToText(std::string("x\0y", 3))), std::string("x\0y", 3));
    EXPECT_EQ((serializer.FromText<std::map<int32_t, int32_t>>(R"({"$content":[{"Key":3,"Value":10}],"$type":"Map[Int32,Int32]"})")),
              (std::map<int32_t, int32_t>{{3, 10}}));
    EXPECT_EQ(serializer.FromText<Point3>(serializer.ToText(Point3{1, 2, 3})).z, 3.0f);
    // Member order carries no meaning to the reader, and untagged text reads as the declared kind.
    EXPECT_EQ(serializer.FromText<Progress>(R"({"$type":"Game.Achievement+Progress","target":7,"isDone":true})").target, 7);
    EXPECT_EQ(serializer.FromText<Weather>(R"("Fog")"), Weather::Fog);
}

TEST_F(JsonSerializer, FlagsAreWrittenAsTheirNamesJoined) {
    // 1 | 4 = 5, a value with no enumerator of its own, so it can only be spelled by joining
    // names.
    const auto both = static_cast<Access>(static_cast<int>(Access::Read) | static_cast<int>(Access::Run));
    EXPECT_EQ(serializer.ToText(both, JsonTagging::None), R"("Read,Run")");
    EXPECT_EQ(serializer.ToText(Access::None, JsonTagging::None), R"("None")");
    // The writer puts no space after the comma, but the reader accepts one.
    EXPECT_EQ(serializer.FromText<Access>(R"("Read, Run")"), both);
    // 2 has no name and Weather is not a flags enum, so the bare number is written instead of a
    // name.
    EXPECT_EQ(serializer.ToText(static_cast<Weather>(2), JsonTagging::None), "2");
    EXPECT_THROW(serializer.FromText<Weather>(R"("Snow")"), JsonTypeError);
}

TEST_F(JsonSerializer, ObjectsReachedTwiceAreWrittenOnceAndReadBackShared) {
    const auto leaf = MakeLeaf("x", 0.5);
    // The leaf is reached three times: at index 0, through the link's next, and at index 2. It is
    // the only object to receive an "$id", so the writer has to know about the later visits before
    // it writes the first one.
    const std::vector<std::shared_ptr<Node>> nodes{leaf, MakeLink("l", leaf), leaf, nullptr};
    const std::string text = serializer.ToText(nodes);
    EXPECT_EQ(text,
              R"({"$content":[{"$id":"1","name":"x","weight":0.5,"$type":"Game.Leaf"},)"
              R"({"name":"l","next":{"$ref":"1"},"at":[0.0,0.0,0.0],"$type":"Game.Link"},)"
              R"({"$ref":"1"},null],"$type":"Game.Node[]"})");

    const auto back = serializer.FromText<std::vector<std::shared_ptr<Node>>>(text);
    ASSERT_EQ(back.size(), 4u);
    const auto leafBack = std::dynamic_pointer_cast<Leaf>(back[0]);
    ASSERT_NE(leafBack, nullptr);
    EXPECT_EQ(leafBack->weight, 0.5);
    // Comparing the pointers checks that one object is shared; two equal copies would fail here.
    EXPECT_EQ(back[2], back[0]);
    EXPECT_EQ(std::dynamic_pointer_cast<Link>(back[1])->next, back[0]);
    EXPECT_EQ(back[3], nullptr);
}

TEST_F(JsonSerializer, ACycleRoundTrips) {
    const auto a = MakeLink("a", nullptr);
    const auto b = MakeLink("b", a);
    a->next = b;
    // The root is held as a Node pointer, so the text must still name "Game.Link" even with
    // JsonTagging::None: the declared type does not say which subclass to create.
    const std::shared_ptr<Node> root = a;
    const std::string text = serializer.ToText(root, JsonTagging::None);
    // Breaks the ring once the text is taken; otherwise a and b would own each other and not be
    // freed.
    a->next = nullptr;
    EXPECT_EQ(text, R"({"$id":"1","name":"a","next":{"name":"b","next":{"$ref":"1"},"at":[0.0,0.0,0.0],)"
                    R"("$type":"Game.Link"},"at":[0.0,0.0,0.0],"$type":"Game.Link"})");

    // A reference may name the object that encloses it: "$id" is registered before the members are read.
    const auto back = std::dynamic_pointer_cast<Link>(serializer.FromText<std::shared_ptr<Node>>(text));
    ASSERT_NE(back, nullptr);
    const auto second = std::dynamic_pointer_cast<Link>(back->next);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name, "b");
    EXPECT_EQ(second->next, back);
    // The nodes read back form a ring of their own, which has to be cut as well.
    second->next = nullptr;
}

TEST_F(JsonSerializer, ChainsNested100000DeepRoundTrip) {
    constexpr int kDepth = 100'000;
    std::shared_ptr<Node> head = MakeLeaf("end", 1);
    // Built from the end outwards: each new link takes the previous head as its next, leaving the
    // leaf innermost.
    for (int i = 0; i < kDepth; ++i) head = MakeLink("n", head);

    const std::string text = serializer.ToText(head);
    const auto back = serializer.FromText<std::shared_ptr<Node>>(text);
    int links = 0;
    const Node* node = back.get();
    // When the cast fails, node is left on the object that is not a link, and the checks below
    // inspect it as the end of the chain.
    while (const auto* link = dynamic_cast<const Link*>(node)) {
        ++links;
        node = link->next.get();
    }
    EXPECT_EQ(links, kDepth);
    ASSERT_NE(dynamic_cast<const Leaf*>(node), nullptr);
    EXPECT_EQ(node->name, "end");
    EXPECT_EQ(serializer.ToText(back), text);
    // Both chains are taken apart here because letting either go normally would nest 100,000
    // destructor calls.
    Unchain(head);
    Unchain(back);
}

// The same data is tried as an object with string keys and as a list of pairs with integer keys.
// The repeated key must replace its earlier list: appending would give "first", "x", "y" instead
// of "x", "y". A map size of 2 shows that the other key survives.
TEST_F(JsonSerializer, AKeyGivenTwiceKeepsItsLastValueAndReadsItOnce) {
    const std::string textKeyed =
        R"({"a":[{"name":"first","$type":"Game.Leaf"}],"b":[],)"
        R"("a":[{"name":"x","$type":"Game.Leaf"},{"name":"y","$type":"Game.Leaf"}]})";
    const std::string otherKeyed =
        R"([{"Key":1,"Value":[{"name":"first","$type":"Game.Leaf"}]},{"Key":2,"Value":[]},)"
        R"({"Key":1,"Value":[{"name":"x","$type":"Game.Leaf"},{"name":"y","$type":"Game.Leaf"}]}])";
    const auto names = [](const std::vector<std::shared_ptr<Node>>& nodes) {
        std::vector<std::string> out;
        for (const auto& node : nodes) out.push_back(node ? node->name : "null");
        return out;
    };
    const std::vector<std::string> expected{"x", "y"};
    using TextKeyed = std::map<std::string, std::vector<std::shared_ptr<Node>>>;
    using OtherKeyed = std::map<int32_t, std::vector<std::shared_ptr<Node>>>;
    for (const bool lenient : {false, true}) {
        SCOPED_TRACE(lenient);
        const TextKeyed a = lenient ? serializer.FromTextLenient<TextKeyed>(textKeyed)
                                    : serializer.FromText<TextKeyed>(textKeyed);
        EXPECT_EQ(names(a.at("a")), expected);
        EXPECT_EQ(a.size(), 2u);
        const OtherKeyed b = lenient ? serializer.FromTextLenient<OtherKeyed>(otherKeyed)
                                     : serializer.FromText<OtherKeyed>(otherKeyed);
        EXPECT_EQ(names(b.at(1)), expected);
        EXPECT_EQ(b.size(), 2u);
    }
}

TEST_F(JsonSerializer, AFailedReadFreesTheCyclesItBuilt) {
    // The count is static and shared by all tests, so it is compared with its starting value and
    // not with zero.
    const int before = Node::live;
    // The first element builds a ring of a and b, and only then does the unknown reference "9"
    // make the read fail. Reference counting alone would not free that ring, so the reader has to
    // break it while failing.
    const std::string text =
        R"([{"$id":"1","name":"a","next":{"name":"b","next":{"$ref":"1"},"$type":"Game.Link"},"$type":"Game.Link"},)"
        R"({"$ref":"9"}])";
    EXPECT_THROW(serializer.FromText<std::vector<std::shared_ptr<Node>>>(text), JsonTypeError);
    EXPECT_EQ(Node::live, before);
}

TEST_F(JsonSerializer, UnknownOrForeignTypeNamesCreateNothing) {
    struct Case {
        const char* text;
    };
    // In order: a name nobody registered, a registered type that is not a Node, an abstract type,
    // a reference to an id that was not given, and an array where an object is expected.
    const Case cases[] = {
        {R"({"$type":"Game.Evil","name":"x"})"},
        {R"({"$type":"Game.Achievement+Progress","isDone":true})"},
        {R"({"$type":"Game.Node","name":"abstract"})"},
        {R"({"$ref":"9"})"},
        {R"([1])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_THROW(serializer.FromText<std::shared_ptr<Node>>(c.text), JsonTypeError);
        std::vector<std::string> problems;
        // A lenient read answers the same input with null and a single recorded problem instead of
        // throwing.
        EXPECT_EQ(serializer.FromTextLenient<std::shared_ptr<Node>>(c.text, &problems), nullptr);
        EXPECT_EQ(problems.size(), 1u);
    }
    // A string holding digits is not converted to a number. On the next line the content would
    // fit, but the unregistered name alone is enough to refuse it.
    EXPECT_THROW(serializer.FromText<int32_t>(R"({"$content":"5","$type":"System.String"})"), JsonTypeError);
    EXPECT_THROW(serializer.FromText<int32_t>(R"({"$content":5,"$type":"System.Evil"})"), JsonTypeError);
    // 1e10 is above the int32_t maximum of 2147483647, and 1e39 is above the largest float, about
    // 3.4e38.
    EXPECT_THROW(serializer.FromText<int32_t>("1e10"), JsonTypeError);
    EXPECT_THROW(serializer.FromText<float>("1e39"), JsonTypeError);
    EXPECT_THROW(serializer.FromText<int32_t>(""), JsonParseError);
}

TEST_F(JsonSerializer, LenientReadsKeepWhatCouldBeBuilt) {
    // Two members are bad, an unregistered type in next and a point with two coordinates, so two
    // problems are expected while the link and its name are kept.
    const std::string text = R"({"name":"a","next":{"$type":"Game.Evil"},"at":{"$content":[1,2],"$type":"Engine.Point3"},"$type":"Game.Link"})";
    EXPECT_THROW(serializer.FromText<std::shared_ptr<Node>>(text), JsonTypeError);
    std::vector<std::string> problems;
    const auto link = std::dynamic_pointer_cast<Link>(serializer.FromTextLenient<std::shared_ptr<Node>>(text, &problems));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->name, "a");
    EXPECT_EQ(link->next, nullptr);
    EXPECT_EQ(problems.size(), 2u);
    EXPECT_EQ(serializer.TypeOf(JsonReader::Parse(text))->name, "Game.Link");
}

TEST_F(JsonSerializer, RegistryIsClosedAndRefusesDuplicates) {
    // A registry of its own, because the fixture's is const and cannot take further registrations.
    JsonTypeRegistry fresh = MakeRegistry();
    // Both directions are covered: a second name for a registered type, then a new type under a
    // name already taken.
    EXPECT_THROW(fresh.Builtin<int32_t>("Other.Int32"), JsonError);
    EXPECT_THROW(fresh.Builtin<uint8_t>("System.Int32"), JsonError);
    EXPECT_EQ(fresh.Find("Game.Leaf")->type, std::type_index(typeid(Leaf)));
    EXPECT_EQ(fresh.Find("Game.Missing"), nullptr);

    const JsonTypeRegistry empty;
    const engine::JsonSerializer partial{empty};
    // Writing needs the registry too: a type without an entry has no name or visitor to use.
    EXPECT_THROW(partial.ToText(Progress{}), JsonTypeError);
}

}  // namespace
