/*
 * Checks how sounds are played at a point in the world through pooled objects. A request by kind,
 * name or clip leads the manager to a clip, a sound object from the pool and a volume; the object
 * goes back once the clip's time has run out. Tests build a manager from a table of rows, make a
 * request and inspect the sources that Playing finds. The volume setting comes from the shared
 * SoundManager, whose changes reach the manager through a listener.
 */
#include "game/core/sound/PointSoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/SoundManager.h"
#include "tests/game/core/sound/SoundFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using engine::audio::AudioClip;
using engine::audio::AudioSource;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::TypeOfSound;
using Game::Managers::SoundManager;
using Manager = Game::GlobalComponent::PointSoundManager;
using Row = Manager::AudioClipConfig;

class PointSoundManager : public game_test::SoundFixture {
protected:
    PointSoundManager() {
        // Separate templates let a test tell which path a sound took. Silent gets no AudioSource,
        // for the case where a sound object cannot play.
        for (const char* name : {"Sound", "Sound3D", "Special", "Silent"}) {
            engine::Templates::Register(name, [name] {
                Ref<GameObject> root = GameObject::Create(name);
                if (std::string(name) != "Silent")
                    QuietSource(*root);
                return root;
            });
        }
        // Held so that Playing can ask which template an object came from.
        pool = GameObject::Create("Pools")->AddComponent<PoolManager>();
    }

    // A manager with the default objects and the table, woken once both are set.
    Ref<Manager> MakeManager(std::vector<Row> table, float volume = 1.0f) {
        Ref<GameObject> object = GameObject::Create("PointSounds");
        object->SetActive(false);
        Ref<Manager> manager = object->AddComponent<Manager>();
        manager->pointSound = engine::Templates::Get("Sound");
        manager->SamplePointSound3D = engine::Templates::Get("Sound3D");
        manager->Volume = volume;
        manager->AudioClips = std::move(table);
        object->SetActive(true);
        return manager;
    }

    // The sound objects of a template now in use, in the order they were taken.
    std::vector<Ref<AudioSource>> Playing(std::string_view templateName = "Sound") const {
        std::vector<Ref<AudioSource>> found;
        for (const Ref<AudioSource>& source : engine::Object::FindObjectsOfType<AudioSource>()) {
            // Objects made from another template are skipped, so a sound played through the wrong
            // template does not turn up.
            if (pool->PrefabOf(Ref<GameObject>(source->gameObject())) == engine::Templates::Get(templateName))
                found.push_back(source);
        }
        return found;
    }

    static Row KindRow(TypeOfSound type, std::shared_ptr<AudioClip> clip, float volume = 1.0f) {
        // Braced initialisers are evaluated from left to right, so the name is read before the
        // clip is moved away. A null clip gives a row with an empty name.
        return Row{.name = clip ? clip->name() : "", .clip = std::move(clip), .volume = volume, .type = type};
    }

    Ref<PoolManager> pool;
};

TEST_F(PointSoundManager, WithoutAManagerTheCallerIsToldAndNothingPlays) {
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "PointSoundManager is no initialized"));

    const Ref<Manager> first = MakeManager({});
    const Ref<Manager> second = MakeManager({});
    // A second manager does not displace the first, nor does it take over when the first is
    // destroyed.
    EXPECT_EQ(Manager::Instance(), &*first);
    engine::Object::DestroyImmediate(Ref<GameObject>(first->gameObject()));
    EXPECT_EQ(Manager::Instance(), nullptr);
    // A destroyed manager's volume listener must not touch it.
    SoundManager::instance().SetSoundValue(0.5f);
    // The same change reaches the living second manager: 0.5 times its Volume of 1.
    EXPECT_FLOAT_EQ(second->currentVolume, 0.5f);
}

TEST_F(PointSoundManager, AKindPlaysOneOfItsClipsAtThePointAndGoesBackToThePoolAfterIt) {
    const std::vector<std::shared_ptr<AudioClip>> klaxons{
        game_test::Clip("K1", 2.5f), game_test::Clip("K2", 2.5f), game_test::Clip("K3", 2.5f)};
    std::vector<Row> table;
    for (const auto& clip : klaxons)
        table.push_back(KindRow(TypeOfSound::Klaxon, clip));
    // A row of another kind, so a pick that ignored the kind could put Boom into the set.
    table.push_back(KindRow(TypeOfSound::Explosion, game_test::Clip("Boom", 1.0f)));
    const Ref<Manager> manager = MakeManager(table);

    std::set<std::string> picked;
    // With even picks among three clips, 30 draws would miss one of them about once in 64,000
    // runs. No frame is stepped in the loop, so all 30 objects stay in use and back() is the
    // newest.
    for (int i = 0; i < 30; ++i) {
        manager->PlaySoundAtPoint(Vector3(1.0f, 2.0f, 3.0f), TypeOfSound::Klaxon);
        const Ref<AudioSource> played = Playing().back();
        picked.insert(played->clip()->name());
        EXPECT_EQ(played->transform().position(), Vector3(1.0f, 2.0f, 3.0f));
        EXPECT_TRUE(played->isPlaying());
    }
    EXPECT_EQ(picked, (std::set<std::string>{"K1", "K2", "K3"}));
    EXPECT_EQ(Playing().size(), 30u);

    // 2.4 s is just short of the 2.5 s clips, and the 2.6 s reached below is just past them.
    engine.RunFor(2.4f);
    EXPECT_EQ(Playing().size(), 30u);
    engine.RunFor(0.2f);
    EXPECT_TRUE(Playing().empty());
}

TEST_F(PointSoundManager, APausedGameKeepsItsSoundObjectsUntilItResumes) {
    const Ref<Manager> manager = MakeManager({KindRow(TypeOfSound::LevelUp, game_test::Clip("Up", 0.5f))});
    manager->PlaySoundAtPoint(Vector3::zero(), TypeOfSound::LevelUp);
    // At time scale 0 a full second of frames passes without using up the 0.5 s clip. The wait
    // counts scaled time, so 0.6 s after resuming ends it.
    engine::Time::SetTimeScale(0.0f);
    engine.RunFor(1.0f);
    EXPECT_EQ(Playing().size(), 1u);
    engine::Time::SetTimeScale(1.0f);
    engine.RunFor(0.6f);
    EXPECT_TRUE(Playing().empty());
}

TEST_F(PointSoundManager, AKindOrNameWithoutARowPlaysNothing) {
    struct Case {
        const char* name;
        std::vector<Row> table;
        TypeOfSound type;
        // Null selects the request by kind; otherwise the request goes by name and type is
        // ignored.
        const char* soundName;
        const char* error;
    };
    const std::vector<Case> cases{
        {"no row of the kind",
         {KindRow(TypeOfSound::Klaxon, game_test::Clip("K", 1.0f))},
         TypeOfSound::Mech,
         nullptr,
         "Wrong type"},
        {"an empty table", {}, TypeOfSound::Explosion, nullptr, "Wrong type"},
        {"no row of the name",
         {KindRow(TypeOfSound::Klaxon, game_test::Clip("K", 1.0f))},
         TypeOfSound::None,
         "QwestFailed",
         "Wrong sound name"},
        {"a named row without a clip",
         {Row{.name = "QwestFailed"}},
         TypeOfSound::None,
         "QwestFailed",
         "Wrong sound name"},
        {"the name differs in case",
         {Row{.name = "qwestfailed", .clip = game_test::Clip("Q", 1.0f)}},
         TypeOfSound::None,
         "QwestFailed",
         "Wrong sound name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise an error logged by an earlier case could satisfy this one.
        log->Clear();
        const Ref<Manager> manager = MakeManager(c.table);
        if (c.soundName != nullptr)
            manager->PlaySoundAtPoint(Vector3::zero(), std::string_view(c.soundName));
        else
            manager->PlaySoundAtPoint(Vector3::zero(), c.type);
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, c.error));
        EXPECT_TRUE(Playing().empty());
        // Leaves no earlier manager alive when the next case makes its own.
        engine::Object::DestroyImmediate(Ref<GameObject>(manager->gameObject()));
    }
    // A clip that is not there is no error: it just does not play.
    const Ref<Manager> manager = MakeManager({KindRow(TypeOfSound::Fail, nullptr)});
    // Drops the errors of the cases above, so the zero counted below belongs to these three calls.
    log->Clear();
    manager->PlaySoundAtPoint(Vector3::zero(), TypeOfSound::Fail);
    manager->PlaySoundAtPoint(Vector3::zero(), nullptr, 1.0f);
    manager->PlayCustomClipAtPoint(Vector3::zero(), nullptr, nullptr);
    EXPECT_TRUE(Playing().empty());
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

TEST_F(PointSoundManager, TheLastRowOfANameWins) {
    const Ref<Manager> manager = MakeManager({
        Row{.name = "QwestFailed", .clip = game_test::Clip("first", 1.0f), .volume = 0.5f},
        Row{.name = "Other", .clip = game_test::Clip("other", 1.0f)},
        Row{.name = "QwestFailed",
            .specificPointSound = engine::Templates::Get("Special"),
            .clip = game_test::Clip("second", 1.0f),
            .volume = 0.25f},
    });
    manager->PlaySoundAtPoint(Vector3::zero(), std::string_view("QwestFailed"));
    // All of the last row applies, its own sound object included: Special takes the place of the
    // default Sound.
    ASSERT_EQ(Playing("Special").size(), 1u);
    EXPECT_EQ(Playing("Special")[0]->clip()->name(), "second");
    EXPECT_FLOAT_EQ(Playing("Special")[0]->volume(), 0.25f);
}

TEST_F(PointSoundManager, PlaysAtTheInGameVolumeTimesItsOwnAndTheRows) {
    SoundManager::instance().SetSoundValue(0.5f);
    const Ref<Manager> manager =
        MakeManager({KindRow(TypeOfSound::KickCar, game_test::Clip("Kick", 1.0f), 0.5f)}, 0.8f);
    // Plays a new sound each time, so the checks cover the volume at the moment of playing, not
    // later changes to a running sound.
    auto volumeOfNext = [&] {
        manager->PlaySoundAtPoint(Vector3::zero(), TypeOfSound::KickCar);
        return Playing().back()->volume();
    };
    // Setting 0.5 × manager 0.8 × row 0.5 = 0.2; with the setting at 1 it becomes 0.4.
    EXPECT_FLOAT_EQ(volumeOfNext(), 0.2f);
    SoundManager::instance().SetSoundValue(1.0f);
    EXPECT_FLOAT_EQ(volumeOfNext(), 0.4f);
    SoundManager::instance().SetGameSoundMuted(true);
    EXPECT_FLOAT_EQ(volumeOfNext(), 0.0f);
    // Lifted first, or the in-game mute would hide whether the other one has an effect.
    SoundManager::instance().SetGameSoundMuted(false);
    // The interface's sound muted leaves the in-game sounds alone.
    SoundManager::instance().SetSoundMuted(true);
    EXPECT_FLOAT_EQ(volumeOfNext(), 0.4f);
}

TEST_F(PointSoundManager, CallersClipsGoThroughTheObjectTheyAskFor) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*play)(Manager&, const std::shared_ptr<AudioClip>&);
        const char* templateName;
        float volume;
    };
    // With the setting at 0.5 and Volume at 1, a caller's 0.5 gives 0.25; the calls that pass no
    // volume play at 0.5.
    const Case cases[] = {
        {"clip and volume",
         [](Manager& m, const std::shared_ptr<AudioClip>& clip) {
             m.PlaySoundAtPoint(Vector3::zero(), clip, 0.5f);
         },
         "Sound", 0.25f},
        {"custom object",
         [](Manager& m, const std::shared_ptr<AudioClip>& clip) {
             m.PlayCustomClipAtPoint(Vector3::zero(), clip, engine::Templates::Get("Special"));
         },
         "Special", 0.5f},
        {"custom without an object",
         [](Manager& m, const std::shared_ptr<AudioClip>& clip) {
             m.PlayCustomClipAtPoint(Vector3::zero(), clip, nullptr);
         },
         "Sound", 0.5f},
        {"3D",
         [](Manager& m, const std::shared_ptr<AudioClip>& clip) {
             m.Play3DSoundOnPoint(Vector3::zero(), clip);
         },
         "Sound3D", 0.5f},
    };
    SoundManager::instance().SetSoundValue(0.5f);
    const Ref<Manager> manager = MakeManager({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a clip of its own, so finding an earlier case's source would fail the
        // comparison.
        const auto clip = game_test::Clip(c.name, 1.0f);
        c.play(*manager, clip);
        ASSERT_FALSE(Playing(c.templateName).empty());
        const Ref<AudioSource> played = Playing(c.templateName).back();
        EXPECT_EQ(played->clip(), clip);
        EXPECT_FLOAT_EQ(played->volume(), c.volume);
    }
}

TEST_F(PointSoundManager, ASoundObjectWithoutASourceGoesBackAtOnce) {
    const Ref<Manager> manager = MakeManager({});
    manager->PlayCustomClipAtPoint(Vector3::zero(), game_test::Clip("C", 1.0f),
                                   engine::Templates::Get("Silent"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "has no audio source"));
    // Checked without stepping a frame: the object is returned within the call, not after the
    // clip's one second.
    EXPECT_EQ(pool->ItemInUseCount, 0);
}

}  // namespace
