#include "game/city/HavaDurumu.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/SceneLook.hpp"
#include "engine/store/PersistentStore.hpp"
#include "game/core/Keys.hpp"
#include "game/core/Tags.hpp"

namespace pc {
namespace {

// Switches the rain effect or its sound. Switched on, it is also started: an effect that
// waited unplayed (playOnAwake off) would otherwise stay dry, and a sound whose source had
// already played on an earlier enable would stay silent.
void Switch(SceneObject* o, bool on) {
  if (!o) return;
  o->SetActive(on);
  if (!on || !o->activeInHierarchy()) return;
  for (ParticleSystem* ps : o->GetAllInChildren<ParticleSystem>(false))
    if (!ps->isPlaying()) ps->Play();
  for (AudioSource* a : o->GetAllInChildren<AudioSource>(false))
    if (!a->isPlaying() && a->clip()) a->Play();
}

}  // namespace

void HavaDurumu::OnStart() {
  if (const PersistentStore* st = engine().store()) {
    const int car = st->GetInt(keys::kWhichCar, 0);
    if (car >= 0 && car < kRainCars)
      rain = engine().Find(paths::PoliceCar(car) + "/" + paths::kRain);
  }
  if (yazi < 0 || yazi > 4) return;
  if (!look) look = engine().FindFirst<SceneLook>();
  const bool storm = yazi == kStormPreset;
  if (SceneLook* l = look.get()) {
    l->look.ambient = storm ? kStormAmbient : yazi == 4 ? kBlueAmbient : kClearAmbient;
    l->look.sky = storm ? skybox3 : skybox1;
  }
  Switch(rain.get(), storm);
  Switch(rainSes.get(), storm);
  if (storm) StartSequence(Thunder());
}

void HavaDurumu::SetAmbient(const Color& c) {
  if (SceneLook* l = look.get()) l->look.ambient = c;
}

// One thunder a cycle, for as long as the component lives: the cycle runs again from its
// first wait, as a fresh sequence would.
Sequence HavaDurumu::Thunder() {
  for (;;) {
    co_await WaitSeconds(kThunderDelay);
    SetAmbient(kFlashBlue);
    if (AudioSource* a = ThunderSes.get()) a->Play();
    ++thunders_;
    co_await WaitSeconds(kFlashSeconds);
    SetAmbient(kFlashWhite);
    co_await WaitSeconds(kFlashSeconds);
    SetAmbient(kStormAmbient);
    co_await WaitSeconds(kThunderRest);
  }
}

void HavaDurumu::Inspect(Inspection& out) const {
  out.Add("yazi", static_cast<int64_t>(yazi));
  out.Add("rainOn", rain ? rain->activeInHierarchy() : false);
  out.Add("thunders", static_cast<int64_t>(thunders_));
}

}  // namespace pc
