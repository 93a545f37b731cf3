#pragma once
// A small physics scene stepped through the real engine frame: one frame of 0.02 s is
// exactly one fixed step, so one Step() is one physics step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace pc::test {

inline constexpr double kDt = 0.02;

// Records every physics callback its object receives, with copies of the events.
class PhysicsLog final : public Component {
 public:
  PC_COMPONENT(PhysicsLog)
  struct Entry {
    std::string kind;   // "enter", "exit", "contact"
    std::string other;  // name of the event's other object, "<dead>" when it is gone
    TriggerEvent trigger;
    ContactEvent contact;
  };
  std::vector<Entry> entries;

  void OnTriggerEnter(const TriggerEvent& e) override {
    entries.push_back({"enter", Name(e.other), e, {}});
  }
  void OnTriggerExit(const TriggerEvent& e) override {
    entries.push_back({"exit", Name(e.other), e, {}});
  }
  void OnContact(const ContactEvent& e) override {
    entries.push_back({"contact", Name(e.other), {}, e});
  }

  int Count(const std::string& kind) const {
    int n = 0;
    for (const Entry& e : entries) n += e.kind == kind;
    return n;
  }
  int Count(const std::string& kind, const std::string& other) const {
    int n = 0;
    for (const Entry& e : entries) n += e.kind == kind && e.other == other;
    return n;
  }
  const Entry* First(const std::string& kind) const {
    for (const Entry& e : entries)
      if (e.kind == kind) return &e;
    return nullptr;
  }
  // "enter:Ball exit:Ball" — the sequence, for compact expectations.
  std::string Summary() const { return Summary(true, true); }
  std::string TriggerSummary() const { return Summary(true, false); }
  std::string ContactSummary() const { return Summary(false, true); }

 private:
  std::string Summary(bool triggers, bool contacts) const {
    std::string s;
    for (const Entry& e : entries) {
      if (!(e.kind == "contact" ? contacts : triggers)) continue;
      s += (s.empty() ? "" : " ") + e.kind + ":" + e.other;
    }
    return s;
  }
  static std::string Name(const Ref<SceneObject>& o) { return o ? o->name() : "<dead>"; }
};

struct PhysicsFixture : ::testing::Test {
  Engine engine;
  PhysicsWorld world;  // destroyed before the engine

  PhysicsFixture() { world.Install(engine); }

  void Step(int steps = 1) { engine.RunFrames(steps, kDt); }

  // A static slab whose top face is at y = 0.
  SceneObject& Ground(float halfWidth = 50.f) {
    SceneObject& g = engine.CreateObject("Ground");
    g.SetPosition({0.f, -0.5f, 0.f});
    g.Add<BoxCollider>(Vec3(2.f * halfWidth, 1.f, 2.f * halfWidth));
    return g;
  }
  SceneObject& Box(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1.f),
                   float mass = 1.f) {
    SceneObject& o = engine.CreateObject(name);
    o.SetPosition(position);
    o.Add<Rigidbody>(mass);
    o.Add<BoxCollider>(size);
    return o;
  }
  SceneObject& Ball(const std::string& name, const Vec3& position, float radius = 0.5f,
                    float mass = 1.f) {
    SceneObject& o = engine.CreateObject(name);
    o.SetPosition(position);
    o.Add<Rigidbody>(mass);
    o.Add<SphereCollider>(radius);
    return o;
  }
  SceneObject& TriggerBox(const std::string& name, const Vec3& position, const Vec3& size) {
    SceneObject& o = engine.CreateObject(name);
    o.SetPosition(position);
    o.Add<BoxCollider>(size).SetTrigger(true);
    return o;
  }
};

}  // namespace pc::test
