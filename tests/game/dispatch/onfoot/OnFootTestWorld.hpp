#pragma once
// A street for suspects on foot: a 60 x 60 m walkable plane that is also a solid slab (top
// at y = 0), a real Bullet world, a real navigation mesh, the animation and audio systems
// (capture backend: plays are logged), an arrest notice with its two clips, an arrest sound
// and a hidden reward label. Stepped through the real engine frame at 0.02 s, so one frame
// is one physics step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.hpp"
#include "engine/anim/AnimationSystem.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavSurface.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/systems/InstallSystems.hpp"
#include "engine/ui/Text.hpp"
#include "game/dispatch/onfoot/ArabaCrash.hpp"
#include "game/dispatch/onfoot/KarakterHareket.hpp"
#include "game/dispatch/onfoot/SuspectRagdoll.hpp"

namespace pc::test {

inline constexpr double kDt = 0.02;
inline constexpr int kFramesPerSecond = 50;

// Lines (of any level) that contain `part`.
inline std::size_t LinesWith(const LogCapture& log, std::string_view part) {
  std::size_t n = 0;
  for (const LogLine& l : log.lines()) n += l.text.find(part) != std::string::npos;
  return n;
}

struct SuspectParts {
  bool ragdoll = true;
  bool agent = true;
  bool animator = true;
};

struct OnFootWorld : ::testing::Test {
  explicit OnFootWorld(uint64_t seed = 1) : engine(EngineConfig{.seed = seed}) {
    log::SetEchoToStderr(false);
    engine.SetStore(&store);

    engine.CreateObject("Ground").Add<NavSurface>().SetPlane({60.f, 60.f});
    SceneObject& slab = engine.CreateObject("Slab");
    slab.SetPosition({0.f, -0.5f, 0.f});
    slab.Add<BoxCollider>(Vec3(60.f, 1.f, 60.f));

    SceneObject& noticeObject = engine.CreateObject("Tutuklandi");
    notice = &noticeObject.Add<Animation>();
    notice->playAutomatically = false;
    for (const char* clip : {"tutuklandi", "tutuklandiTers"})
      notice->AddClip(AnimationClip(clip).Scale("", {{0.f, Vec3(0.f)}, {0.5f, Vec3(1.f)}}));
    SceneObject& soundObject = engine.CreateObject("TutuklanmaSes");
    sound = &soundObject.Add<AudioSource>();
    sound->playOnAwake = false;
    sound->SetClip(AudioClip::FromFloat("arrest", 8000, std::vector<float>(8000, 0.f)));
    SceneObject& labelObject = engine.CreateObject("KazanilanPara");
    label = &labelObject.Add<Text>();
    labelObject.SetActive(false);
  }

  void Step(int frames = 1) { engine.RunFrames(frames, kDt); }
  void Seconds(float s) { Step(static_cast<int>(std::lround(s * kFramesPerSecond))); }

  // A route container at the top of the scene with one child per point.
  SceneObject& Route(const std::vector<Vec3>& points, const std::string& name = "Route") {
    SceneObject& c = engine.CreateObject(name);
    for (std::size_t i = 0; i < points.size(); ++i)
      engine.CreateObject("W" + std::to_string(i + 1), &c).SetPosition(points[i]);
    return c;
  }

  // A suspect as the dispatch would copy it: a scene root at `at`, with every arrest
  // reference of this street set.
  KarakterHareket& Suspect(const Vec3& at, SceneObject* route = nullptr, SuspectParts parts = {},
                           const std::string& name = "Suspect") {
    Ref<SceneObject> routeRef = route;
    Ref<Animation> noticeRef = notice;
    Ref<AudioSource> soundRef = sound;
    Ref<Text> labelRef = label;
    KarakterHareket* made = nullptr;
    auto configure = [&](SceneObject& root, KarakterHareket& k) {
      k.waypointsContainer = routeRef;
      k.tutuklandi = noticeRef;
      k.tutuklanmaSes = soundRef;
      k.kazanilanParaText = labelRef;
      SceneObject& marker = root.scene()->CreateObject("Marker", &root);
      marker.SetLocalPosition({0.f, 2.5f, 0.f});
      k.target = &marker;
      made = &k;
    };
    const bool whole = parts.ragdoll && parts.agent && parts.animator;
    ObjectTemplate t = whole ? SuspectOnFootTemplate(name, configure)
                             : ObjectTemplate{name, [&](SceneObject& root) {
                                                if (parts.ragdoll) BuildRagdoll(root);
                                                if (parts.animator)
                                                  root.Add<Animator>(SuspectAnimatorController());
                                                if (parts.agent) root.Add<NavAgent>(0);
                                                configure(root, root.Add<KarakterHareket>());
                                              }};
    engine.Instantiate(t, at, QuatIdentity());
    return *made;
  }

  // A patrol car stand-in: a 1200 kg box body, floating (no gravity) at bumper height, with
  // the collision reaction, sliding at `velocity`.
  SceneObject& Car(const Vec3& at, const Vec3& velocity, const std::string& name = "PoliceCar1") {
    SceneObject& car = engine.CreateObject(name);
    car.SetPosition(at);
    car.SetTag("Player");
    auto& body = car.Add<Rigidbody>(1200.f);
    body.SetUseGravity(false);
    car.Add<BoxCollider>(Vec3(2.f, 1.4f, 4.f));
    car.Add<ArabaCrash>();
    body.SetVelocity(velocity);
    return car;
  }

  MemoryStore store;  // outlives the engine's objects
  Engine engine;
  // Physics, navigation, animation and captured audio, from the one installer (destroyed
  // before the engine).
  EngineSystemSet systems = InstallEngineSystems(
      engine, {.systems = kPhysicsSystem | kNavigationSystem | kAnimationSystem | kAudioSystem,
               .audioBackend = AudioBackend::Capture});
  PhysicsWorld& physics = *systems.physics;
  NavMesh& nav = *systems.nav;
  std::unique_ptr<AudioSystem>& audio = systems.audio;
  std::unique_ptr<AnimationSystem>& animation = systems.animation;
  Animation* notice = nullptr;
  AudioSource* sound = nullptr;
  Text* label = nullptr;
  LogCapture logs;
};

inline SceneObject* Bone(SceneObject& root, std::string_view name) {
  for (const auto& c : root.children())
    if (c->name() == name)
      return c.get();
    else if (SceneObject* b = Bone(*c, name))
      return b;
  return nullptr;
}

}  // namespace pc::test
