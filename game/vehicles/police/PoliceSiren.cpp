/*
 * Runs a police car's siren while a driver is aboard: sound, alternating lights and alternating
 * marks. Init only starts a wait; when it ends the driver is looked up, and without one the siren
 * stays off. His exit event leads to DeInit, which undoes all of this and also works when nothing
 * was started.
 */
#include "game/vehicles/police/PoliceSiren.h"

#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/drivers/DummyDriver.h"

namespace Game::Vehicle {

using engine::Ref;

namespace {

void Show(const Ref<engine::GameObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}

}  // namespace

PoliceSiren::PoliceSiren(const PoliceSiren& other)
    : Behaviour(other),
      IInitable(other),
      BlueLight(other.BlueLight),
      RedLight(other.RedLight),
      BlueMark(other.BlueMark),
      RedMark(other.RedMark),
      ChangeLightTime(other.ChangeLightTime),
      SirenAudioSource(other.SirenAudioSource),
      SirenSound(other.SirenSound) {}

void PoliceSiren::Awake() {
    slowUpdateProc.emplace([this] { SwitchLights(); }, ChangeLightTime);
    // Hides lights and marks that the object was set up with, so the siren starts dark.
    DeInit();
}

void PoliceSiren::Init() {
    if (SirenSound && SirenAudioSource)
        SirenAudioSource->SetClip(SirenSound);
    // A repeated Init restarts the wait, so that two waits cannot both hook the driver.
    if (seatingRoutine)
        StopRoutine(seatingRoutine);
    seatingRoutine = StartRoutine(WaitForDriver());
}

engine::Routine PoliceSiren::WaitForDriver() {
    co_await engine::WaitForSeconds(DriverSeatingWait);
    // Dropped first, because this routine is about to finish and a later DeInit should not try to
    // stop it.
    seatingRoutine = {};
    InitDummyDriver();
}

void PoliceSiren::InitDummyDriver() {
    const Ref<DrivableVehicle> vehicle = gameObject().GetComponentInParent<DrivableVehicle>(true);
    // Searches from the vehicle, since the driver may sit outside the siren's own branch; without
    // a vehicle the siren's object has to do.
    const engine::GameObject& car = vehicle ? vehicle->gameObject() : gameObject();
    currentDummyDriver = car.GetComponentInChildren<DummyDriver>(true);
    if (!currentDummyDriver)
        return;
    const Ref<PoliceSiren> self(this);
    exitToken = currentDummyDriver->DummyExitEvent.AddOwned(Ref<engine::Object>(self), [self] {
        if (self)
            self->DeInit();
    });
    if (SirenAudioSource && SirenAudioSource->clip())
        SirenAudioSource->Play();
    if (markRoutine)
        StopRoutine(markRoutine);
    markRoutine = StartRoutine(MarkRoutine());
    working = true;
}

void PoliceSiren::FixedUpdate() {
    if (working)
        slowUpdateProc->ProceedOnFixedUpdate();
}

void PoliceSiren::SwitchLights() {
    activeRedLight = !activeRedLight;
    Show(RedLight, activeRedLight);
    Show(BlueLight, !activeRedLight);
}

void PoliceSiren::ShowMark() {
    activeRedMark = !activeRedMark;
    Show(RedMark, activeRedMark);
    Show(BlueMark, !activeRedMark);
}

// Flips the marks at once and then after every ChangeMarkerWaitingFrame frames, while the lights
// go by the physics steps. The count must be at least 1, or the loop would never suspend.
engine::Routine PoliceSiren::MarkRoutine() {
    while (true) {
        ShowMark();
        for (int32_t frame = 0; frame < ChangeMarkerWaitingFrame; ++frame)
            co_await engine::WaitForEndOfFrame();
    }
}

// The car went back to its pool with the driver still aboard, or the driver got out: the siren lets go of
// him, so that his next car's siren is the only one he calls.
void PoliceSiren::DeInit() {
    if (SirenAudioSource) {
        SirenAudioSource->Stop();
        SirenAudioSource->SetClip(nullptr);
    }
    Show(BlueLight, false);
    Show(RedLight, false);
    Show(RedMark, false);
    Show(BlueMark, false);
    working = false;
    // Unhooked while the driver is still known; a token of 0 means that no handler is held.
    if (currentDummyDriver && exitToken != 0)
        currentDummyDriver->DummyExitEvent.Remove(exitToken);
    exitToken = 0;
    currentDummyDriver = nullptr;
    if (markRoutine)
        StopRoutine(markRoutine);
    markRoutine = {};
    if (seatingRoutine)
        StopRoutine(seatingRoutine);
    seatingRoutine = {};
}

}  // namespace Game::Vehicle
