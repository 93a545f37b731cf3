#pragma once
// A component is the game's logic attached to a scene object. The engine calls its steps:
//
//   OnCreate    once, when its object is first active in a live scene (even if the
//               component itself is disabled)
//   OnEnable    each time it becomes enabled on an active object
//   OnStart     once, before its first frame step (after every OnCreate of its scene)
//   OnFrame / OnFixedStep / OnLateFrame   only for components that opted in with
//               UseSteps(); the others cost nothing per frame
//   OnDisable   each time it stops being enabled on an active object
//   OnDestroy   once, when it or its object is destroyed (after OnDisable)
//   OnTriggerEnter/Exit, OnContact, OnParticleContact   raised after a fixed step
//
// Button handlers are named public actions registered with Handler(); a scene's button and
// an automation script reach them the same way. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Events.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Inspect.hpp"
#include "engine/core/Sequence.hpp"

namespace pc {

class Engine;
class SceneObject;

// Value passed by a control to its handler (a slider's value, a drop-down's index ...).
using HandlerArg = std::variant<std::monostate, bool, int, float, std::string>;
using HandlerFn = std::function<void(const HandlerArg&)>;

enum Step : uint8_t { kFrameStep = 1, kFixedStep = 2, kLateFrameStep = 4 };

class Component : public Tracked {
 public:
  Component() = default;
  virtual ~Component();

  SceneObject& object() const { return *object_; }
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, on an object active in the hierarchy of a live scene: a component of a scene
  // still loading in the background is not active yet.
  bool isActiveAndEnabled() const;

  // Button handlers.
  bool HasHandler(std::string_view name) const;
  // Calls the handler; false (and a warning) when there is none of that name.
  bool Invoke(std::string_view name, const HandlerArg& arg = {});
  std::vector<std::string> HandlerNames() const;

  // Timed sequences owned by this component.
  SequenceHandle StartSequence(Sequence seq);
  void StopSequence(SequenceHandle& h);
  void StopAllSequences();
  bool SequenceRunning(SequenceHandle h) const;

  // Steps raised by the physics layer (and by tests).
  virtual void OnTriggerEnter(const TriggerEvent&) {}
  virtual void OnTriggerExit(const TriggerEvent&) {}
  virtual void OnContact(const ContactEvent&) {}
  virtual void OnParticleContact(const ParticleContactEvent&) {}

  // A short type name for logs and automation queries.
  virtual std::string_view TypeName() const { return "Component"; }
  // Readable state for automation queries; widgets add text, colour, interactable ...
  virtual void Inspect(Inspection&) const {}
  // The readable fields that a test's set-up may also write (see SettableFields); none
  // unless the component opts in. A derived class adds its base's fields first.
  virtual void Settable(SettableFields&) {}

 protected:
  // Call in the constructor: which per-frame steps this component has.
  void UseSteps(uint8_t steps) { steps_ = steps; }
  void Handler(std::string name, std::function<void()> fn);
  void Handler(std::string name, HandlerFn fn);

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnFixedStep() {}
  virtual void OnLateFrame() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class SceneObject;

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;  // OnCreate ran
  bool live_ = false;     // OnEnable ran without a matching OnDisable
  bool started_ = false;  // OnStart ran
  bool startQueued_ = false;
  bool destroyed_ = false;  // OnDestroy ran or is queued
  uint8_t steps_ = 0;
  // Kept out of line so that the base stays small: the frame walk touches the vtable
  // pointer and the derived component's own data, nothing else.
  struct Extras {
    int32_t stepIndex[3] = {-1, -1, -1};
    std::vector<std::pair<std::string, HandlerFn>> handlers;
    std::vector<SequenceHandle> sequences;
  };
  Extras& extras() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
  }
  std::unique_ptr<Extras> extras_;
};

// Declares TypeName for a component class.
#define PC_COMPONENT(Name)                     \
  std::string_view TypeName() const override { \
    return #Name;                              \
  }

}  // namespace pc
