/*
 * Funnels seven named handlers into one range-checked choice that clicks, stores the number and
 * then shows that set. The start step reads the stored number and goes straight to the showing, so
 * loading a car neither clicks nor writes to the store. Both paths check the range before a set is
 * shown.
 */
#include "game/vehicle/Wheels.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"

namespace pc {
Wheels::Wheels() {
  Handler("WheelNO", [this] { WheelNO(); });
  Handler("Wheel1", [this] { Wheel1(); });
  Handler("Wheel2", [this] { Wheel2(); });
  Handler("Wheel3", [this] { Wheel3(); });
  Handler("Wheel4", [this] { Wheel4(); });
  Handler("Wheel5", [this] { Wheel5(); });
  Handler("Wheel6", [this] { Wheel6(); });
}

// A set's place in this array is the number kept in the store, so reordering the entries would
// give players with a saved choice different wheels.
std::array<Wheels::WheelSet*, Wheels::kSets> Wheels::Sets() {
  return {&wheel0, &wheel1, &wheel2, &wheel3, &wheel4, &wheel5, &wheel6};
}

// Switches each part by comparing its set's index with n: for n = 2 the parts of wheel2 go on and
// those of the other six go off. An n outside the range would hide every set, hence the callers'
// checks.
void Wheels::Show(int32_t n) {
  const auto sets = Sets();
  for (int i = 0; i < kSets; ++i)
    for (const Ref<SceneObject>& part : *sets[static_cast<std::size_t>(i)])
      if (SceneObject* o = part.get()) o->SetActive(i == n);
}

void Wheels::OnStart() {
  const PersistentStore* store = engine().store();
  const int32_t n = store ? store->GetInt(keys::kWheels, 0) : 0;
  if (n < 0 || n >= kSets) {
    log::Warningf("Wheels: stored wheel set {} is not 0 to 6; the sets stay as the model has them",
                  n);
    return;
  }
  Show(n);
}

void Wheels::Choose(int32_t n) {
  if (n < 0 || n >= kSets) return;
  if (AudioSource* c = click.get()) c->Play();
  if (PersistentStore* store = engine().store()) store->SetInt(keys::kWheels, n);
  Show(n);
}

void Wheels::WheelNO() {
  Choose(0);
}
void Wheels::Wheel1() {
  Choose(1);
}
void Wheels::Wheel2() {
  Choose(2);
}
void Wheels::Wheel3() {
  Choose(3);
}
void Wheels::Wheel4() {
  Choose(4);
}
void Wheels::Wheel5() {
  Choose(5);
}
void Wheels::Wheel6() {
  Choose(6);
}

void Wheels::Inspect(Inspection& out) const {
  const std::array<const WheelSet*, kSets> sets{&wheel0, &wheel1, &wheel2, &wheel3,
                                                &wheel4, &wheel5, &wheel6};
  int64_t shown = -1;
  for (int i = 0; i < kSets; ++i)
    for (const Ref<SceneObject>& part : *sets[static_cast<std::size_t>(i)])
      if (part && part->activeSelf()) shown = shown < 0 ? i : -2;  // -2: more than one set
  out.Add("shownSet", shown);
}

}  // namespace pc
