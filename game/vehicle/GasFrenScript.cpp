/*
 * Maps four named button handlers to animation clips; each pedal has one player for both its
 * clips, so press and release ask the same player for a different clip.
 */
#include "game/vehicle/GasFrenScript.hpp"

#include "engine/anim/Animation.hpp"

namespace pc {
namespace {
void Play(const Ref<Animation>& a, const char* clip) {
  if (Animation* p = a.get()) p->Play(clip);
}
}  // namespace

GasFrenScript::GasFrenScript() {
  Handler("GasPress", [this] { GasPress(); });
  Handler("GasPress2", [this] { GasPress2(); });
  Handler("FrenPress", [this] { FrenPress(); });
  Handler("FrenPress2", [this] { FrenPress2(); });
}

void GasFrenScript::GasPress() {
  Play(gasA, "GasAnim");
}
void GasFrenScript::GasPress2() {
  Play(gasA, "GasAnim2");
}
void GasFrenScript::FrenPress() {
  Play(frenA, "FrenAnim");
}
void GasFrenScript::FrenPress2() {
  Play(frenA, "FrenAnim2");
}

}  // namespace pc
