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
    // A pair in touch reports every step until it parts: those still in touch at the end, the bodies at
    // rest on the ground and on one another among them, reported in the last step.
    const int last = log.back().frame;
    for (const auto& [key, state] : pairs) {
        if (state.touching) {
            EXPECT_EQ(state.lastFrame, last) << std::get<0>(key) << " / " << std::get<1>(key) << " went quiet";
        }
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

// Pairs already in touch report in the order they came into touch, step after step, and pairs that
// enter in a step report after them.
TEST(ContactOrder, PairsKeepTheirOrderFromStepToStep) {
    const Log log = DropManyBodies();
    using Pair = std::tuple<std::string, std::string, bool>;
    auto pairOf = [](const Entry& e) {
        return e.self < e.other ? Pair{e.self, e.other, e.trigger} : Pair{e.other, e.self, e.trigger};
    };
    std::map<Pair, int> previousRank;
    size_t i = 0;
    int staysCompared = 0;
    while (i < log.size()) {
        const int frame = log[i].frame;
        std::map<Pair, int> rank;
        std::vector<Pair> stays;
        bool entered = false;
        for (; i < log.size() && log[i].frame == frame; ++i) {
            const Entry& e = log[i];
            const Pair pair = pairOf(e);
            rank.try_emplace(pair, static_cast<int>(rank.size()));
            if (e.phase == Phase::Enter) {
                entered = true;
            } else if (e.phase == Phase::Stay) {
                ASSERT_FALSE(entered) << "a stay after an enter at frame " << frame;
                if (stays.empty() || stays.back() != pair) {
                    stays.push_back(pair);
                }
            }
        }
        for (size_t k = 1; k < stays.size(); ++k) {
            const auto before = previousRank.find(stays[k - 1]);
            const auto after = previousRank.find(stays[k]);
            ASSERT_TRUE(before != previousRank.end() && after != previousRank.end());
            ASSERT_LT(before->second, after->second) << "stays reordered at frame " << frame;
            ++staysCompared;
        }
        previousRank = std::move(rank);
    }
    EXPECT_GT(staysCompared, 1000);
}

}  // namespace
}  // namespace engine::physics::test
