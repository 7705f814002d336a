// The tagged JSON reader on any text: strict and lenient reads of shared objects, cycles, maps and
// records. Whatever it builds is of a registered kind, frees itself, and reads back as it was written.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/platform/JsonError.h"
#include "engine/platform/JsonSerializer.h"
#include "engine/platform/JsonTypeRegistry.h"

namespace {

struct Progress {
    bool isDone = false;
    int32_t counter = 0;
    float share = 0;
};

struct Node {
    // Beyond deleting through the base, the virtual destructor makes Node polymorphic, which the
    // typeid and dynamic_cast in CheckAndRelease rely on.
    virtual ~Node() = default;
    std::string name;
};

struct Leaf : Node {
    double weight = 0;
    Progress progress;
};

struct Link : Node {
    // The only pointer between nodes. A link may point back to an earlier node or to itself, and
    // such a cycle would keep its own reference counts above zero.
    std::shared_ptr<Node> next;
    std::map<int32_t, std::string> notes;
};

using Nodes = std::vector<std::shared_ptr<Node>>;

// Shared by Node, Leaf and Link, so the inherited name is listed first and under the same key in
// each kind.
constexpr auto kNodeFields = [](auto& fields, auto& node) { fields("name", node.name); };

engine::JsonTypeRegistry MakeRegistry() {
    engine::JsonTypeRegistry registry;
    registry.Builtin<bool>("System.Boolean");
    registry.Builtin<int32_t>("System.Int32");
    registry.Builtin<int64_t>("System.Int64");
    registry.Builtin<float>("System.Single");
    registry.Builtin<double>("System.Double");
    registry.Builtin<std::string>("System.String");
    registry.Builtin<std::map<std::string, bool>>("Map[String,Boolean]");
    registry.Builtin<std::map<int32_t, std::string>>("Map[Int32,String]");
    registry.Builtin<Nodes>("Node[]");
    registry.Object<Progress>("Progress", [](auto& fields, auto& progress) {
        fields("isDone", progress.isDone);
        fields("counter", progress.counter);
        fields("share", progress.share);
    });
    registry.Object<Node>("Node", kNodeFields);
    registry.Object<Leaf, Node>("Leaf", [](auto& fields, auto& leaf) {
        kNodeFields(fields, leaf);
        fields("weight", leaf.weight);
        fields("progress", leaf.progress);
    });
    registry.Object<Link, Node>("Link", [](auto& fields, auto& link) {
        kNodeFields(fields, link);
        fields("next", link.next);
        fields("notes", link.notes);
    });
    return registry;
}

const engine::JsonTypeRegistry& Registry() {
    static const engine::JsonTypeRegistry registry = MakeRegistry();
    return registry;
}

const engine::JsonSerializer& Serializer() {
    // Calling Registry() here finishes the registry before the serializer, so at exit the
    // serializer is destroyed first.
    static const engine::JsonSerializer serializer(Registry());
    return serializer;
}

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz_tagged_json: %s\n", what);
        std::abort();
    }
}

// Every node reachable is of a registered kind; then the links are cut, so that cycles free too.
void CheckAndRelease(Nodes& roots) {
    // Walks each chain in a loop, taking next out of a node before moving on. For A -> B -> A it
    // visits A, B, then A again, whose next is now null, so the walk ends and both are freed. A
    // node shared by two roots is likewise already cut when the second root reaches it, and a null
    // root is skipped.
    for (std::shared_ptr<Node>& root : roots) {
        std::shared_ptr<Node> node = std::move(root);
        while (node) {
            const Node& object = *node;
            // Through a reference to a polymorphic type, typeid gives the object's actual kind,
            // such as Leaf, not Node.
            Require(Registry().Find(std::type_index(typeid(object))) != nullptr,
                    "a kind outside the registry was created");
            auto* link = dynamic_cast<Link*>(node.get());
            // Moved into a local first, because assigning to node may destroy the object that link
            // points into.
            std::shared_ptr<Node> next = link != nullptr ? std::move(link->next) : nullptr;
            node = std::move(next);
        }
    }
}

void CheckAndRelease(std::map<std::string, Nodes>& lists) {
    for (auto& [name, nodes] : lists) CheckAndRelease(nodes);
}

template <class T>
void Release(T& value) {
    // The other types read here hold no node pointers, so they need no cutting and their
    // destructors suffice.
    if constexpr (std::is_same_v<T, Nodes> || std::is_same_v<T, std::map<std::string, Nodes>>) CheckAndRelease(value);
}

// What a strict read built is written, read again and written again: both texts are the same.
template <class T>
void RoundTrip(const T& value) {
    // Texts are compared because nodes have no equality of their own. The second value is a
    // separate graph with its own cycles, so it is released apart from the caller's.
    const std::string text = Serializer().ToText(value);
    T again = Serializer().FromText<T>(text);
    Require(Serializer().ToText(again) == text, "a value does not read back as it was written");
    Release(again);
}

template <class T>
void ReadAs(std::string_view text) {
    try {
        T strict = Serializer().FromText<T>(text);
        RoundTrip(strict);
        Release(strict);
    } catch (const engine::JsonError&) {
    }
    // A separate try, so text the strict read refuses still reaches the lenient one. Only a
    // JsonError counts as a refusal; another exception would escape the target and end the run.
    // The lenient result is checked and released but not written back.
    try {
        T lenient = Serializer().FromTextLenient<T>(text);
        Release(lenient);
    } catch (const engine::JsonError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The same bytes are tried as each shape in turn, and a refusal by one does not stop the next.
    ReadAs<Nodes>(text);
    ReadAs<std::map<std::string, Nodes>>(text);
    ReadAs<std::map<int32_t, std::string>>(text);
    ReadAs<Progress>(text);
    ReadAs<double>(text);
    return 0;
}
