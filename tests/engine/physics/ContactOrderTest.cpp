#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"

namespace engine::physics::test {
namespace {

enum class Phase { Enter, Stay, Exit };

struct Entry {
    int frame = 0;
    std::string self;
    std::string other;
    bool trigger = false;
    Phase phase = Phase::Enter;

    bool operator==(const Entry&) const = default;
};

using Log = std::vector<Entry>;

// Writes every report its object gets into one log shared by the whole scene.
class ReportLog final : public Behaviour {
    ENGINE_COMPONENT(ReportLog)
public:
    std::shared_ptr<Log> log;

    void OnCollisionEnter(const Collision& c) override { Add(c.gameObject->name(), false, Phase::Enter); }
    void OnCollisionStay(const Collision& c) override { Add(c.gameObject->name(), false, Phase::Stay); }
    void OnCollisionExit(const Collision& c) override { Add(c.gameObject->name(), false, Phase::Exit); }
    void OnTriggerEnter(Collider& other) override { Add(other.gameObject().name(), true, Phase::Enter); }
    void OnTriggerStay(Collider& other) override { Add(other.gameObject().name(), true, Phase::Stay); }
    void OnTriggerExit(Collider& other) override { Add(other.gameObject().name(), true, Phase::Exit); }

private:
    void Add(const std::string& other, bool trigger, Phase phase) {
        log->push_back({Time::frameCount(), gameObject().name(), other, trigger, phase});
    }
};

// A grid of boxes and bouncing balls dropped from staggered heights onto the ground, through a
// trigger slab, so that pairs enter, stay, part and touch again while neighbours land on each other.
Log DropManyBodies() {
    PhysicsScene scene;
    auto log = std::make_shared<Log>();
    PhysicsScene::Ground({60, 1, 60});

    const Ref<GameObject> slab = GameObject::Create("Slab");
    slab->transform().SetPosition({0, 1.5f, 0});
    const Ref<BoxCollider> slabCollider = slab->AddComponent<BoxCollider>();
    slabCollider->size = {8, 0.5f, 60};
    slabCollider->isTrigger = true;

    auto bouncy = std::make_shared<PhysicMaterial>("Bouncy");
    bouncy->bounciness = 0.8f;
    bouncy->bounceCombine = PhysicMaterial::Combine::Maximum;
    constexpr int kSide = 9;
    for (int x = 0; x < kSide; ++x) {
        for (int z = 0; z < kSide; ++z) {
            const int index = x * kSide + z;
            const Vector3 position{(x - kSide / 2) * 1.1f, 2.0f + static_cast<float>((index * 7) % 11) * 0.9f,
                                   (z - kSide / 2) * 1.1f};
            const std::string name = "Body" + std::to_string(index);
            Ref<GameObject> object;
            if (index % 3 == 0) {
                object = GameObject::Create(name);
                object->transform().SetPosition(position);
                const Ref<SphereCollider> sphere = object->AddComponent<SphereCollider>();
                sphere->sharedMaterial = bouncy;
                object->AddComponent<Rigidbody>();
            } else {
                object = Ref<GameObject>(PhysicsScene::Box(name, position, {0.9f, 0.9f, 0.9f})->gameObject());
            }
            object->AddComponent<ReportLog>()->log = log;
        }
    }
    scene.engine.RunFrames(250);
    return *log;
}

const char* NameOf(Phase phase) {
    return phase == Phase::Enter ? "enter" : phase == Phase::Stay ? "stay" : "exit";
}

TEST(ContactOrder, EveryPairEntersStaysAndExitsInOrderAcrossManyFallingBodies) {
    const Log log = DropManyBodies();

    struct PairState {
        bool touching = false;
        int lastFrame = -1;
    };
    std::map<std::tuple<std::string, std::string, bool>, PairState> pairs;
    int enters = 0, exits = 0, triggerEnters = 0;
    for (const Entry& entry : log) {
        PairState& pair = pairs[{entry.self, entry.other, entry.trigger}];
        const std::string where = entry.self + " / " + entry.other + (entry.trigger ? " (trigger)" : "") +
                                  " at frame " + std::to_string(entry.frame) + ": " + NameOf(entry.phase);
        ASSERT_NE(pair.lastFrame, entry.frame) << "two reports in one step, " << where;
        if (entry.phase == Phase::Enter) {
            ASSERT_FALSE(pair.touching) << "entered twice, " << where;
        } else {
            ASSERT_TRUE(pair.touching) << "no enter before, " << where;
            // A stay or an exit follows the pair's previous report in the very next step.
            ASSERT_EQ(pair.lastFrame + 1, entry.frame) << "a step without a report, " << where;
        }
        pair.touching = entry.phase != Phase::Exit;
        pair.lastFrame = entry.frame;
        enters += entry.phase == Phase::Enter && !entry.trigger;
        exits += entry.phase == Phase::Exit && !entry.trigger;
        triggerEnters += entry.phase == Phase::Enter && entry.trigger;
    }
    // The scene did what it is for: everything landed, some pairs parted, bodies fell through the slab.
    EXPECT_GE(enters, 81);
    EXPECT_GT(exits, 10);
    EXPECT_GT(triggerEnters, 5);
    // Every pair reports both ways round.
    for (const auto& [key, state] : pairs) {
        const auto& [self, other, trigger] = key;
        if (other.rfind("Body", 0) == 0) {
            EXPECT_TRUE(pairs.contains({other, self, trigger})) << self << " / " << other;
        }
    }
}

TEST(ContactOrder, IdenticalRunsReportTheSameSequence) {
    const Log first = DropManyBodies();
    const Log second = DropManyBodies();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i], second[i]) << "report " << i << " differs: " << first[i].self << " / "
                                       << first[i].other << " vs " << second[i].self << " / "
                                       << second[i].other;
    }
}

}  // namespace
}  // namespace engine::physics::test
