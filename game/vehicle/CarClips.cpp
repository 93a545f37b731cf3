/*
 * Builds each lamp clip from timed on/off keys per track, with a set length that closes the loop.
 * Each function makes its clip on the first call, in a static local, and later calls return the
 * same const object, so no car can alter another's lamps.
 */
#include "game/vehicle/CarClips.hpp"

namespace pc::cars {
namespace {

std::shared_ptr<const AnimationClip> Make(AnimationClip clip) {
  return std::make_shared<const AnimationClip>(std::move(clip));
}

}  // namespace

std::shared_ptr<const AnimationClip> ArrowLightClip() {
  static const auto clip = [] {
    AnimationClip c(kArrowLightClip, WrapMode::Loop);
    c.Active("Arrow", {{0.f, false}, {0.4f, true}});
    // The last key is at 0.4 s, so a length of 0.8 s gives the lit half its 0.4 s.
    c.SetLength(0.8f);
    return Make(std::move(c));
  }();
  return clip;
}

std::shared_ptr<const AnimationClip> LampClip() {
  static const auto clip = [] {
    AnimationClip c(kLampClip, WrapMode::Loop);
    // Left is lit from 0.02 to 0.15 s and Right from 0.17 to 0.3 s, leaving 0.02 s dark between
    // them.
    c.Active("Left", {{0.f, false}, {0.02f, true}, {0.15f, false}});
    c.Active("Right", {{0.f, false}, {0.17f, true}, {0.3f, false}});
    c.SetLength(0.32f);
    return Make(std::move(c));
  }();
  return clip;
}

std::shared_ptr<const AnimationClip> SirenClip() {
  static const auto clip = [] {
    AnimationClip c(kSirenClip, WrapMode::Loop);
    c.Active("RedOn", {{0.f, false}, {0.02f, true}, {0.25f, false}});
    // Blue has no off key: it stays lit to 0.5 s, where the loop returns to the dark key at 0.
    c.Active("BlueOn", {{0.f, false}, {0.25f, true}});
    c.SetLength(0.5f);
    return Make(std::move(c));
  }();
  return clip;
}

std::shared_ptr<const AnimationClip> IndicatorBlinkClip() {
  static const auto clip = [] {
    AnimationClip c(kBlinkClip, WrapMode::Loop);
    c.Active("Front", {{0.f, true}, {0.4f, false}});
    c.Active("Rear", {{0.f, true}, {0.4f, false}});
    c.SetLength(0.8f);
    return Make(std::move(c));
  }();
  return clip;
}

}  // namespace pc::cars
