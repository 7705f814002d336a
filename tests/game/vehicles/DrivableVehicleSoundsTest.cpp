/*
 * Checks which clip a car's contact starts, judged by the other object's layer, the closing speed
 * and, for light props, the time since the last sound. The fixture builds a sound manager with
 * four named clips and then takes a car; a test wraps Hit in Heard, which compares the playing
 * sources before and after and returns the names of the new ones. Contacts go straight to
 * OnContact, so nothing has to collide, and time moves on only through RunFor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/sound/PointSoundManager.h"
#include "game/core/sound/TypeOfSound.h"
#include "tests/game/core/sound/SoundFixture.h"
#include "tests/game/vehicles/VehicleFixture.h"
#include "tests/support/Contacts.h"

namespace game_test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Game::GlobalComponent::TypeOfSound;
using Manager = Game::GlobalComponent::PointSoundManager;

// The impact sounds of a car's contacts, each kind with a clip of its own name.
class DrivableVehicleSounds : public VehicleFixture {
protected:
    DrivableVehicleSounds() {
        engine::Templates::Register("ImpactSound", [] {
            const Ref<GameObject> root = GameObject::Create("ImpactSound");
            // Heard takes a newly playing source for the sound of a hit, so a source must not
            // start by itself.
            root->AddComponent<engine::audio::AudioSource>()->playOnAwake = false;
            return root;
        });
        const Ref<GameObject> object = GameObject::Create("PointSounds");
        // Kept inactive until the templates and clips are filled in, so that the manager wakes
        // with its set-up complete.
        object->SetActive(false);
        const Ref<Manager> manager = object->AddComponent<Manager>();
        manager->pointSound = engine::Templates::Get("ImpactSound");
        manager->SamplePointSound3D = engine::Templates::Get("ImpactSound");
        for (const auto& [name, type] : {std::pair{"CarHit", TypeOfSound::CarHit},
                                         std::pair{"StrongCarHit", TypeOfSound::StrongCarHit},
                                         std::pair{"CarHitHuman", TypeOfSound::CarHitHuman},
                                         std::pair{"CarHitCar", TypeOfSound::CarHitCar}})
            manager->AudioClips.push_back(
                Manager::AudioClipConfig{.name = name, .clip = Clip(name, 1.0f), .volume = 1.0f, .type = type});
        object->SetActive(true);
        car = TakeCar(Vector3(0.0f, 0.0f, 0.0f));
        engine.RunFor(1.0f);
    }

    // The clip names that started playing during the call.
    template <class F>
    std::vector<std::string> Heard(F&& hit) {
        // Clips of earlier hits may still be playing, as the table test runs no time between its
        // rows; this snapshot keeps them out of the result.
        const auto before = Playing();
        hit();
        std::vector<std::string> heard;
        for (const auto& source : Playing()) {
            if (std::find(before.begin(), before.end(), source) == before.end())
                heard.push_back(source->clip()->name());
        }
        return heard;
    }

    std::vector<Ref<engine::audio::AudioSource>> Playing() const {
        std::vector<Ref<engine::audio::AudioSource>> found;
        for (const auto& source : engine::Object::FindObjectsOfType<engine::audio::AudioSource>())
            if (source->isPlaying() && source->gameObject().name().starts_with("ImpactSound"))
                found.push_back(source);
        return found;
    }

    // Velocity and normal both point along -Z, so their dot product is +speed, a closing contact:
    // 7.1 gives -7.1 * -1 = 7.1.
    void Hit(const Ref<GameObject>& other, float speed) {
        engine::physics::Collision contact =
            test_support::Contact(Vector3(0.0f, 0.0f, -speed), Vector3(0.0f, 0.0f, -1.0f), other);
        // Objects from On have no body unless a test adds one; the light props' mass travels with
        // the contact through this field.
        contact.rigidbody = other->GetComponent<engine::physics::Rigidbody>();
        car->OnContact(contact);
    }

    static Ref<GameObject> On(int layer, const char* name = "Other") {
        const Ref<GameObject> object = GameObject::Create(name);
        object->SetLayer(layer);
        return object;
    }

    Ref<::Game::Vehicle::DrivableVehicle> car;
};

TEST_F(DrivableVehicleSounds, EachKindOfContactSoundsFromItsOwnSpeed) {
    struct Case {
        int layer;
        float speed;
        std::vector<std::string> heard;
    };
    // Rows bracket the limits: a Character is silent at 7.0 and heard at 7.1, so that limit is
    // exclusive, while 30.0 already gives StrongCarHit. Terrain stays silent even at 40.
    const Case cases[] = {
        {content::layers::Character, 7.0f, {}},
        {content::layers::Character, 7.1f, {"CarHitHuman"}},
        {content::layers::SimpleStaticObject, 29.9f, {"CarHit"}},
        {content::layers::ComplexStaticObject, 30.0f, {"StrongCarHit"}},
        {content::layers::BigDynamic, 7.0f, {}},
        {content::layers::BigDynamic, 8.0f, {"CarHitCar"}},
        {content::layers::Terrain, 40.0f, {}},
        {content::layers::SmallDynamic, 2.0f, {}},
        {content::layers::SmallDynamic, 3.0f, {"CarHit"}},
    };
    for (const Case& c : cases) {
        const Ref<GameObject> other = On(c.layer);
        EXPECT_EQ(Heard([&] { Hit(other, c.speed); }), c.heard) << c.layer << " at " << c.speed;
    }
}

// Light props (under 5 kg) sound softly, once per half second.
TEST_F(DrivableVehicleSounds, TwoLightPropsWithinHalfASecondSoundOnce) {
    const Ref<GameObject> cone = On(content::layers::SmallDynamic, "Cone");
    // The mass picks the soft clip: the same layer without a body gives CarHit in the table above.
    cone->AddComponent<engine::physics::Rigidbody>()->mass = 2.0f;
    const Ref<GameObject> crate = On(content::layers::SmallDynamic, "Crate");
    crate->AddComponent<engine::physics::Rigidbody>()->mass = 2.0f;
    EXPECT_EQ(Heard([&] { Hit(cone, 5.0f); }), std::vector<std::string>{"CarHitHuman"});
    engine.RunFor(0.3f);
    EXPECT_TRUE(Heard([&] { Hit(crate, 5.0f); }).empty());
    // Now 0.6 s after the first sound but 0.3 s after the silent hit: a hit that makes no sound
    // must not restart the wait.
    engine.RunFor(0.3f);
    EXPECT_EQ(Heard([&] { Hit(crate, 5.0f); }), std::vector<std::string>{"CarHitHuman"});
}

}  // namespace
}  // namespace game_test
