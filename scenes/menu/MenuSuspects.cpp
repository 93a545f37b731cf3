#include "scenes/menu/MenuSuspects.hpp"

#include <array>

#include "scenes/kit/Suspects.hpp"

namespace pc {

ObjectTemplate MenuSuspect(std::string name, const SuspectLook& look, SceneObject* route,
                           Text* rewardLabel) {
  return kit::SuspectOnFoot(std::move(name), look, route, rewardLabel);
}

const SuspectLook& SuspectLookAt(std::size_t i) {
  static const std::array<SuspectLook, 6> kLooks{{
      {{0.2f, 0.25f, 0.3f, 1.f}, {0.15f, 0.15f, 0.2f, 1.f}, {0.85f, 0.65f, 0.5f, 1.f}},
      {{0.75f, 0.2f, 0.5f, 1.f}, {0.1f, 0.1f, 0.3f, 1.f}, {0.9f, 0.72f, 0.6f, 1.f}},
      {{0.6f, 0.1f, 0.1f, 1.f}, {0.2f, 0.2f, 0.25f, 1.f}, {0.55f, 0.38f, 0.25f, 1.f}},
      {{0.9f, 0.75f, 0.2f, 1.f}, {0.25f, 0.2f, 0.2f, 1.f}, {0.6f, 0.42f, 0.3f, 1.f}},
      {{0.1f, 0.4f, 0.2f, 1.f}, {0.3f, 0.25f, 0.2f, 1.f}, {0.9f, 0.72f, 0.58f, 1.f}},
      {{0.3f, 0.6f, 0.8f, 1.f}, {0.2f, 0.2f, 0.2f, 1.f}, {0.8f, 0.6f, 0.45f, 1.f}},
  }};
  return kLooks[i % kLooks.size()];
}

}  // namespace pc
