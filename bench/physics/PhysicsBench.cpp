// Step cost of the physics module next to the same scenes in Bullet alone, so the ratio shows what
// the module costs over the library. Each iteration builds the scene untimed and times 50 steps.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "tests/support/Ground.h"

namespace {

using namespace engine;
using namespace engine::physics;

constexpr int kSteps = 50;
constexpr float kStep = 0.02f;

// Boxes on a grid, in layers, a little apart so they fall and settle.
btVector3 BoxPosition(int index, int count) {
    const int side = count >= 3600 ? 20 : count >= 1000 ? 10 : 5;
    const int layer = index / (side * side);
    const int cell = index % (side * side);
    return {(cell % side) * 1.5f - side * 0.75f, 0.6f + layer * 1.2f, (cell / side) * 1.5f - side * 0.75f};
}

EngineSettings StepSettings() {
    EngineSettings settings;
    settings.frameTime = kStep;
    return settings;
}

// Each iteration builds a scene on a wide ground with `build`, untimed, settles it for one step and
// times kSteps steps; the scene goes with its engine, untimed too.
template <class Build>
void TimeEngineSteps(benchmark::State& state, Build&& build) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            Engine engine(StepSettings());
            test_support::CreateGround({500, 1, 500});
            build();
            engine.Step();
            state.ResumeTiming();
            engine.RunFrames(kSteps);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}

void BM_EngineBoxes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TimeEngineSteps(state, [count] {
        for (int i = 0; i < count; ++i) {
            const btVector3 p = BoxPosition(i, count);
            const Ref<GameObject> box = GameObject::Create("Box");
            box->transform().SetPosition({p.x(), p.y(), p.z()});
            box->AddComponent<BoxCollider>();
            box->AddComponent<Rigidbody>();
        }
    });
}

// Bullet's own world with the same bodies, owned the plain way.
struct RawWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    RawWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        btCollisionShape* ground = Shape(std::make_unique<btBoxShape>(btVector3(250, 0.5f, 250)));
        Add(0, ground, btVector3(0, -0.5f, 0));
    }
    ~RawWorld() {
        for (int i = world.getNumConstraints() - 1; i >= 0; --i) {
            world.removeConstraint(world.getConstraint(i));
        }
        for (auto& body : bodies) {
            world.removeRigidBody(body.get());
        }
    }
    btCollisionShape* Shape(std::unique_ptr<btCollisionShape> shape) {
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    }
    btRigidBody* Add(float mass, btCollisionShape* shape, const btVector3& position) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(position);
        // What the engine gives its bodies by default: the default material's friction and its
        // sleeping thresholds, so both sides simulate the same scene.
        info.m_friction = 0.6f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        bodies.back()->setSleepingThresholds(0.4f, 0.5f);
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
};

void BM_RawBulletBoxes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            RawWorld raw;
            btCollisionShape* box = raw.Shape(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
            for (int i = 0; i < count; ++i) {
                raw.Add(1, box, BoxPosition(i, count));
            }
            raw.world.stepSimulation(kStep, 0, kStep);
            state.ResumeTiming();
            for (int i = 0; i < kSteps; ++i) {
                raw.world.stepSimulation(kStep, 0, kStep);
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}

constexpr int kVehicles = 50;
constexpr int kCapsules = 100;

btVector3 VehiclePosition(int index) {
    return {(index % 10) * 6.0f - 30.0f, 1.0f, (index / 10) * 10.0f - 25.0f};
}
btVector3 CapsulePosition(int index) {
    return {(index % 10) * 2.0f - 10.0f, 1.0f, (index / 10) * 2.0f + 30.0f};
}
const btVector3 kWheelPositions[] = {
    {-0.8f, -0.1f, 1.4f}, {0.8f, -0.1f, 1.4f}, {-0.8f, -0.1f, -1.4f}, {0.8f, -0.1f, -1.4f}};

void BM_EngineVehicles(benchmark::State& state) {
    TimeEngineSteps(state, [] {
        for (int v = 0; v < kVehicles; ++v) {
            const btVector3 p = VehiclePosition(v);
            const Ref<GameObject> car = GameObject::Create("Car");
            car->transform().SetPosition({p.x(), p.y(), p.z()});
            car->AddComponent<BoxCollider>()->size = {1.8f, 0.5f, 4.0f};
            const Ref<Rigidbody> body = car->AddComponent<Rigidbody>();
            body->mass = 1000;
            body->SetCenterOfMass({0, -0.3f, 0});
            for (int w = 0; w < 4; ++w) {
                const btVector3 at = kWheelPositions[w];
                const Ref<GameObject> object = GameObject::Create("Wheel", Ref<Transform>(&car->transform()));
                object->transform().SetLocalPosition({at.x(), at.y(), at.z()});
                const Ref<WheelCollider> wheel = object->AddComponent<WheelCollider>();
                wheel->radius = 0.4f;
                wheel->motorTorque = w >= 2 ? 300.0f : 0.0f;
                wheel->steerAngle = w < 2 ? 10.0f : 0.0f;
            }
        }
        for (int c = 0; c < kCapsules; ++c) {
            const btVector3 p = CapsulePosition(c);
            const Ref<GameObject> person = GameObject::Create("Person");
            person->transform().SetPosition({p.x(), p.y(), p.z()});
            person->AddComponent<CapsuleCollider>();
            person->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
        }
    });
}

void BM_RawBulletVehicles(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            RawWorld raw;
            btDefaultVehicleRaycaster caster(&raw.world);
            btRaycastVehicle::btVehicleTuning tuning;
            std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
            btCollisionShape* chassis = raw.Shape(std::make_unique<btBoxShape>(btVector3(0.9f, 0.25f, 2.0f)));
            for (int v = 0; v < kVehicles; ++v) {
                btRigidBody* body = raw.Add(1000, chassis, VehiclePosition(v));
                body->setActivationState(DISABLE_DEACTIVATION);
                vehicles.push_back(std::make_unique<btRaycastVehicle>(tuning, body, &caster));
                btRaycastVehicle& vehicle = *vehicles.back();
                vehicle.setCoordinateSystem(0, 1, 2);
                for (int w = 0; w < 4; ++w) {
                    vehicle.addWheel(kWheelPositions[w], btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.4f,
                                     tuning, w < 2);
                }
                for (int w = 0; w < 4; ++w) {
                    vehicle.applyEngineForce(w >= 2 ? 750.0f : 0.0f, w);
                    vehicle.setSteeringValue(w < 2 ? 0.17f : 0.0f, w);
                }
                raw.world.addAction(&vehicle);
            }
            btCollisionShape* capsule = raw.Shape(std::make_unique<btCapsuleShape>(0.5f, 1.0f));
            for (int c = 0; c < kCapsules; ++c) {
                raw.Add(1, capsule, CapsulePosition(c))->setAngularFactor(btVector3(0, 0, 0));
            }
            raw.world.stepSimulation(kStep, 0, kStep);
            state.ResumeTiming();
            for (int i = 0; i < kSteps; ++i) {
                raw.world.stepSimulation(kStep, 0, kStep);
            }
            state.PauseTiming();
            for (auto& vehicle : vehicles) {
                raw.world.removeAction(vehicle.get());
            }
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The same boxes through the engine and through Bullet alone, side by side in each iteration:
// layer_ratio is the engine's step time over Bullet's, layer_us_per_body the engine's own cost
// per body and step, and bullet_in_engine_over_raw Bullet's own step inside the engine over the
// same step alone (above 1 if the layer slowed Bullet down). Each is the median over the
// iterations of that iteration's pair of runs, so a machine that slows down for a while moves
// both sides of a pair and not the figure.
void BM_LayerOverBullet(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int count = static_cast<int>(state.range(0));
    std::vector<double> ratios;
    std::vector<double> perBody;
    std::vector<double> bulletRatios;
    for (auto _ : state) {
        double engineSeconds = 0.0;
        double rawSeconds = 0.0;
        double bulletInEngine = 0.0;
        {
            Engine engine(StepSettings());
            test_support::CreateGround({500, 1, 500});
            for (int i = 0; i < count; ++i) {
                const btVector3 p = BoxPosition(i, count);
                const Ref<GameObject> box = GameObject::Create("Box");
                box->transform().SetPosition({p.x(), p.y(), p.z()});
                box->AddComponent<BoxCollider>();
                box->AddComponent<Rigidbody>();
            }
            engine.Step();
            const auto profile = std::make_shared<FrameProfile>();
            engine.SetProfile(profile);
            const auto start = Clock::now();
            engine.RunFrames(kSteps);
            engineSeconds = std::chrono::duration<double>(Clock::now() - start).count();
            bulletInEngine = profile->Seconds("Bullet");
        }
        {
            RawWorld raw;
            btCollisionShape* box = raw.Shape(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
            for (int i = 0; i < count; ++i) {
                raw.Add(1, box, BoxPosition(i, count));
            }
            raw.world.stepSimulation(kStep, 0, kStep);
            const auto start = Clock::now();
            for (int i = 0; i < kSteps; ++i) {
                raw.world.stepSimulation(kStep, 0, kStep);
            }
            rawSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
        ratios.push_back(engineSeconds / rawSeconds);
        bulletRatios.push_back(bulletInEngine / rawSeconds);
        perBody.push_back((engineSeconds - rawSeconds) * 1e6 / (kSteps * count));
    }
    state.counters["layer_ratio"] = Median(ratios);
    state.counters["bullet_in_engine_over_raw"] = Median(bulletRatios);
    state.counters["layer_us_per_body"] = Median(perBody);
}
BENCHMARK(BM_LayerOverBullet)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
// An iteration of the largest scene lasts long enough that the library's own choice gives a median of
// one or two pairs, which one slow second of the machine moves far (0.42 to 1.46 in one run): a fixed
// count of pairs keeps the figure stable.
BENCHMARK(BM_LayerOverBullet)->Arg(3600)->Iterations(15)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_EngineBoxes)->Arg(100)->Arg(1000)->Arg(3600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawBulletBoxes)->Arg(100)->Arg(1000)->Arg(3600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineVehicles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawBulletVehicles)->Unit(benchmark::kMillisecond);

}  // namespace
