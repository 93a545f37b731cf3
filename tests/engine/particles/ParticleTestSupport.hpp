#pragma once
// Shared pieces of the particle tests: an engine with the particle update installed,
// stepped at a fixed 0.02 s with a seed, and a component that records particle contacts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleSystemsUpdate.hpp"

namespace pc::test {

inline constexpr double kFrame = 0.02;

struct ContactLog : Component {
  PC_COMPONENT(ContactLog)
  struct Entry {
    Ref<SceneObject> other;
    Ref<Component> emitter;
    int count;
  };
  std::vector<Entry> entries;
  void OnParticleContact(const ParticleContactEvent& e) override {
    entries.push_back({e.other, e.emitter, e.count});
  }
  int Hits() const {
    int n = 0;
    for (const Entry& e : entries) n += e.count;
    return n;
  }
};

struct ParticleFixture : ::testing::Test {
  Engine engine{EngineConfig{.seed = 11, .fixedDeltaTime = 0.02f}};
  std::unique_ptr<ParticleSystemsUpdate> particles = ParticleSystemsUpdate::Install(engine);
  void Run(int frames) { engine.RunFrames(frames, kFrame); }
};

}  // namespace pc::test
