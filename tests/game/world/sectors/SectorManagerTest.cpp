/*
 * Checks how a manager divides the world into numbered square sectors and keeps the block around
 * the camera active. Numbers run along x first, as row * 10 + column with the column from x and
 * the row from z, so (50, 0, 50) is column 5, row 5, sector 55. Start builds the camera and the
 * manager and hooks up recording listeners; a test then queries the grid directly or runs the
 * engine and compares what was recorded. Start positions, speeds and run lengths belong together:
 * each places a border crossing between particular grid updates, so changing one means working out
 * the others again.
 */
#include "game/world/sectors/SectorManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "tests/support/LoggedExceptions.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using Manager = Game::GlobalComponent::SectorManager;
using Sectors = std::vector<int32_t>;

// Moves its object at a constant velocity in each physics step.
class Mover : public engine::Behaviour {
    ENGINE_COMPONENT(Mover)

public:
    void FixedUpdate() override {
        // Scaling by the step's length makes the velocity metres a second: 20 covers about 130 m
        // in a run of 6.5 s.
        transform().SetPosition(transform().position() + velocity * engine::Time::deltaTime());
    }
    Vector3 velocity;
};

// Works on its own copy and keeps duplicates, so expected lists can be written in rising order
// whatever order the manager reports.
Sectors Sorted(Sectors sectors) {
    std::sort(sectors.begin(), sectors.end());
    return sectors;
}

// A grid of 10 x 10 sectors of 100 m around the origin (sector 0 at x and z from -500 to -400), with
// the camera at the given place, and every change the listeners hear of.
class SectorManager : public testing::Test {
protected:
    SectorManager() {
        engine::Log::SetConsoleEnabled(false);
        engine::Log::AddSink(log);
    }
    // The body runs before the members are destroyed, so the sink comes off the log while the
    // engine still exists.
    ~SectorManager() override { engine::Log::RemoveSink(log); }

    // The listeners are added before the engine takes a step, so every change made while it runs
    // is recorded. They capture the fixture and append to its lists, one entry per call.
    Ref<Manager> Start(const Vector3& cameraAt, const Vector3& velocity = Vector3::zero()) {
        const Ref<GameObject> camera = GameObject::Create("Camera");
        camera->transform().SetPosition(cameraAt);
        camera->AddComponent<engine::render::Camera>();
        camera->AddComponent<Mover>()->velocity = velocity;
        cameraTransform = Ref<engine::Transform>(camera->transform());
        const Ref<Manager> manager = GameObject::Create("Sectors")->AddComponent<Manager>();
        manager->AddOnActivateListener(Manager::SectorStatusChange::Lambda([this](const Sectors& sectors) {
            activated.push_back(Sorted(sectors));
            heardAt.push_back(engine::Time::time());
        }));
        manager->AddOnDeactivateListener(Manager::SectorStatusChange::Lambda(
            [this](const Sectors& sectors) { deactivated.push_back(Sorted(sectors)); }));
        return manager;
    }

    // Declared first, so it is built before the members below and destroyed after them, among them
    // the reference to the camera's transform.
    engine::Engine engine;
    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
    Ref<engine::Transform> cameraTransform;
    std::vector<Sectors> activated;
    std::vector<Sectors> deactivated;
    // The engine time of the entry in `activated` at the same index; deactivations record no time.
    std::vector<float> heardAt;
};

TEST_F(SectorManager, PositionsAndSectorsMapOntoTheGrid) {
    const Ref<Manager> grid = Start(Vector3(50, 0, 50));
    struct Case {
        Vector3 position;
        int32_t sector;
        // Also the expected value of the `outside` flag: both are set only for a position beyond
        // the grid, not for one exactly on its far border.
        bool logged;
    };
    // The column is floor((x + 500) / 100): -401 gives 0 and -399 gives 1. The far border at 500
    // belongs to no sector, yet does not count as outside, while 501 and a NaN do.
    const Case cases[] = {
        {{-500, 0, -500}, 0, false}, {{-401, 0, -500}, 0, false}, {{-399, 0, -500}, 1, false},
        {{499, 30, 499}, 99, false}, {{500, 0, 0}, -1, false},    {{501, 0, 0}, -1, true},
        {{0, 0, -501}, -1, true},    {{0, 0, 500}, -1, false},    {{std::nanf(""), 0, 0}, -1, true},
    };
    for (const Case& c : cases) {
        log->Clear();
        bool outside = false;
        EXPECT_EQ(grid->GetSector(c.position), c.sector) << c.position.x << " " << c.position.z;
        EXPECT_EQ(grid->GetSector(c.position, outside), c.sector);
        EXPECT_EQ(outside, c.logged) << c.position.x;
        EXPECT_EQ(log->Contains(engine::LogLevel::Error, "Out of sector net"), c.logged) << c.position.x;
    }

    // The order is part of the check: neighbours column by column with rising x, the sector itself
    // last.
    EXPECT_EQ(grid->GetAroundSectors(0), (Sectors{10, 1, 11, 0}));
    EXPECT_EQ(grid->GetAroundSectors(5), (Sectors{4, 14, 15, 6, 16, 5}));
    EXPECT_EQ(grid->GetAroundSectors(9), (Sectors{8, 18, 19, 9})) << "no neighbour across the border";
    EXPECT_EQ(grid->GetAroundSectors(55), (Sectors{44, 54, 64, 45, 65, 46, 56, 66, 55}));
    EXPECT_TRUE(grid->GetAroundSectors(100).empty());
    EXPECT_TRUE(grid->GetAroundSectors(-1).empty());

    EXPECT_EQ(grid->SectorByCoords(3, 4), 43);
    EXPECT_EQ(grid->SectorByCoords(10, 0), -1);
    int32_t x = 0;
    int32_t z = 0;
    grid->GetSectorCoords(43, x, z);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(z, 4);
    // Sectors 55 and 66 are one column and one row apart, hence the square root of 2.
    EXPECT_FLOAT_EQ(grid->DistanceInSectors(55, 66), std::sqrt(2.0f));
    EXPECT_EQ(grid->GetSectorCenter(0), Vector3(-450, 0, -450));
    EXPECT_EQ(grid->SectorCount(), 100.0f);
}

TEST_F(SectorManager, AtRestTheCamerasBlockIsActiveAndListenersHearNothing) {
    const Ref<Manager> grid = Start(Vector3(50, 0, 50));
    engine.RunFor(10.0f);
    // 55 appears twice, once in the block of nine and once more at the end as the camera's own
    // sector, which makes ten entries.
    EXPECT_EQ(Sorted(grid->GetAllActiveSectors()), (Sectors{44, 45, 46, 54, 55, 55, 56, 64, 65, 66}));
    EXPECT_TRUE(grid->IsInActiveSector(Vector3(150, 0, 150)));
    EXPECT_FALSE(grid->IsInActiveSector(Vector3(250, 0, 50)));
    EXPECT_FALSE(grid->IsExtraSectors());
    EXPECT_EQ(grid->DynamicSectorSize(), 100.0f);
    EXPECT_TRUE(activated.empty());
    EXPECT_TRUE(deactivated.empty());
    // The call appends without clearing: the 7 already there and the ten active entries make 11.
    Sectors reused{7};
    grid->GetAllActiveSectorsNonAlloc(reused);
    EXPECT_EQ(reused.size(), 11u);
}

TEST_F(SectorManager, AFastCameraAlsoActivatesTheBlockAheadAndEachChangeIsToldOnce) {
    // 20 m/s along +x from sector 55: it crosses into 56 at 2 s and stays there until 7 s.
    const Ref<Manager> grid = Start(Vector3(60, 0, 50), Vector3(20, 0, 0));
    // At 6.5 s the camera is at x = 190, still inside 56. The blocks around 56 and, ahead of it,
    // 57 together cover columns 5 to 8, so against the old columns 4 to 6 two columns are new and
    // column 4 is dropped.
    engine.RunFor(6.5f);
    ASSERT_EQ(activated.size(), 1u);
    ASSERT_EQ(deactivated.size(), 1u);
    EXPECT_EQ(activated[0], (Sectors{47, 48, 57, 58, 67, 68}));
    EXPECT_EQ(deactivated[0], (Sectors{44, 54, 64}));
    EXPECT_TRUE(grid->IsExtraSectors());
    EXPECT_EQ(grid->DynamicSectorSize(), 200.0f);
    EXPECT_TRUE(grid->IsInActiveSector(Vector3(350, 0, 150))) << "sector 68, ahead of the block";
    // Columns 5 to 8 of rows 4 to 6, each listed once although the two blocks overlap, then the camera's.
    EXPECT_EQ(grid->GetAllActiveSectors().size(), 13u);

    // Stopping inside 56 changes nothing until the next crossing; leaving the grid switches all off.
    cameraTransform->GetComponent<Mover>()->velocity = Vector3::zero();
    engine.RunFor(5.0f);
    EXPECT_EQ(activated.size(), 1u);
    // Beyond the grid the camera has no sector. All 12 active sectors go off, and a position that
    // is itself off the grid then counts as active, while one in sector 56 does not.
    cameraTransform->SetPosition(Vector3(2000, 0, 50));
    engine.RunFor(3.0f);
    ASSERT_EQ(deactivated.size(), 2u);
    EXPECT_EQ(deactivated[1].size(), 12u);
    EXPECT_TRUE(grid->IsInActiveSector(Vector3(-900, 0, 0)));
    EXPECT_FALSE(grid->IsInActiveSector(Vector3(150, 0, 50)));
}

TEST_F(SectorManager, TheBlockAheadMovesDiagonallyOnceTheHeadingLeansMoreThanThreeTenthsAside) {
    struct Case {
        float aside;
        bool diagonal;
    };
    for (const Case c : {Case{0.35f, true}, Case{0.25f, false}}) {
        SCOPED_TRACE(c.aside);
        // 20 m/s from sector 55 along +x leaning towards +z: into 56 after about 2 s, still in row 5.
        const Vector3 heading(std::sqrt(1.0f - c.aside * c.aside), 0.0f, c.aside);
        // With 0.35 aside the camera moves about 18.7 m/s along x and 7 m/s along z. It enters 56
        // after about 2.1 s and ends near (182, 0, 95.5), short of both column 7 and row 6. The
        // two places checked below lie outside the block around 56, so only the block ahead can
        // make them active.
        const Ref<Manager> grid = Start(Vector3(60, 0, 50), heading * 20.0f);
        engine.RunFor(6.5f);
        EXPECT_EQ(grid->IsInActiveSector(Vector3(350, 0, 250)), c.diagonal) << "sector 78, around 67";
        EXPECT_EQ(grid->IsInActiveSector(Vector3(350, 0, -50)), !c.diagonal) << "sector 48, around 57";
        // The second case needs its own manager to be the one in charge, as a further manager
        // beside a living one keeps no grid.
        engine::Object::DestroyImmediate(Ref<engine::Object>(grid->gameObject()));
        engine::Object::DestroyImmediate(Ref<engine::Object>(cameraTransform->gameObject()));
    }
}

TEST_F(SectorManager, AtRestTheGridUpdatesEveryTwoSeconds) {
    // Updates at 0, 2, 4, ...: a step across the border into sector 56 at 0.5 s is noticed at 2 s.
    Start(Vector3(99, 0, 50));
    engine.RunFor(0.5f);
    cameraTransform->SetPosition(Vector3(101, 0, 50));
    // Ends at 3.5 s, before the update at 4 s, so the single change can only come from the one at
    // 2 s.
    engine.RunFor(3.0f);
    ASSERT_EQ(heardAt.size(), 1u);
    EXPECT_NEAR(heardAt[0], 2.0f, 0.05f);
}

TEST_F(SectorManager, At5MetresASecondTheGridUpdatesEverySecond) {
    // The second update, at 2 s, measures the speed; from then on one update a second, so the crossing
    // into sector 56 at 10.4 s is noticed at 11 s (at rest it would be at 12 s).
    Start(Vector3(48, 0, 50), Vector3(5, 0, 0));
    engine.RunFor(10.3f);
    EXPECT_TRUE(heardAt.empty());
    // Ends at 11.8 s, before the 12 s at which a two-second rhythm would notice the crossing.
    engine.RunFor(1.5f);
    ASSERT_EQ(heardAt.size(), 1u);
    // Each update falls on the first physics step of 0.02 s at or after its time.
    EXPECT_NEAR(heardAt[0], 11.0f, 0.15f);
}

TEST_F(SectorManager, OnlyTheFirstManagerFollowsTheCameraAndAThrowingListenerIsLogged) {
    const game_test::ExpectLoggedExceptions thrownOnPurpose;
    EXPECT_THROW(Manager::Instance(), std::runtime_error);
    const Ref<Manager> first = Start(Vector3(99, 0, 50));
    const Ref<Manager> second = GameObject::Create("More sectors")->AddComponent<Manager>();
    EXPECT_EQ(&Manager::Instance(), first.Get());
    // The exception must keep neither the recording listeners nor the deactivation from being
    // heard, so one entry is expected in each list.
    first->AddOnActivateListener(
        Manager::SectorStatusChange::Lambda([](const Sectors&) { throw std::runtime_error("listener failed"); }));
    engine.RunFor(0.5f);
    cameraTransform->SetPosition(Vector3(101, 0, 50));
    engine.RunFor(6.0f);
    EXPECT_EQ(activated.size(), 1u);
    EXPECT_EQ(deactivated.size(), 1u);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "listener failed"));
    EXPECT_TRUE(second->GetAllActiveSectors() == Sectors{-1}) << "a second manager keeps no grid";
}

TEST_F(SectorManager, LeavingTheGridAndComingBackAreEachSaidOnce) {
    const Ref<Manager> grid = Start(Vector3(50, 0, 50));
    log->Clear();
    // Carried from call to call, this flag is what lets the manager tell a new exit from a
    // continued one. Resetting it inside the loop would make every outside position count as a
    // fresh exit.
    bool outside = false;
    // Out at 600, back at the second origin, out again at z = -900: two errors and one info line.
    // The points between repeat the state before them and must add nothing.
    const Vector3 path[] = {{0, 0, 0}, {600, 0, 0}, {700, 0, 0}, {600, 0, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, -900}};
    for (const Vector3& position : path) {
        grid->GetSector(position, outside);
        grid->IsInActiveSector(position, outside);
    }
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 2u) << "out twice, each said once";
    EXPECT_EQ(log->Count(engine::LogLevel::Info), 1u);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Back in sector net"));
    EXPECT_TRUE(outside);

    // The camera itself, far out for many updates, then back.
    log->Clear();
    // Here no flag is passed in: the manager has to remember across its own updates that the
    // camera is out.
    cameraTransform->SetPosition(Vector3(5000, 0, 0));
    engine.RunFor(60.0f);
    cameraTransform->SetPosition(Vector3(50, 0, 50));
    engine.RunFor(10.0f);
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(log->Count(engine::LogLevel::Info), 1u);
}

}  // namespace
