#pragma once
// Plays an AnimatorController: one current state whose clip advances each animation step,
// parameters set by game code, and transitions taken when their conditions hold. A
// transition switches at once (no cross-fade); the new state starts at time 0 and shows
// that pose in the step it is entered.
//
// updateMode Normal advances by the game's (scaled) frame time and stands still while the
// game is paused; UnscaledTime advances by real frame time. `speed` multiplies both.
// Disabling the component freezes it where it is; enabling it again goes on from there.
//
// Parameters are looked up by name on each call (a short list); an unknown name, or a
// name of another type, is logged once per name and the call does nothing.
// Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.hpp"
#include "engine/anim/ClipBinding.hpp"
#include "engine/core/Component.hpp"

namespace pc {

enum class AnimatorUpdateMode : uint8_t { Normal, UnscaledTime };

class Animator : public Component {
 public:
  PC_COMPONENT(Animator)
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1.f;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  // A trigger stays set until a transition that reads it is taken, or until reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const;

  // Enters the named state at time 0; false (and a warning) for an unknown state.
  bool Play(std::string_view stateName);
  // "" before the first step when the controller has no states.
  const std::string& currentState() const;
  bool IsInState(std::string_view stateName) const { return currentState() == stateName; }
  float stateTime() const { return stateTime_; }  // seconds since the state was entered
  float normalizedTime() const;                   // stateTime ÷ clip length, 0 without a clip

  // One animation step; called by AnimationSystem.
  void Advance(float scaledDt, float unscaledDt);

  void Inspect(Inspection& out) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    float f = 0.f;
    int i = 0;
    bool b = false;
  };
  struct Condition {
    int parameter;
    ConditionMode mode;
    float threshold;
  };
  struct Transition {
    int from;  // -1 any state
    int to;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;
  };
  void Compile();
  int ParameterIndex(std::string_view name) const;
  int StateIndex(std::string_view name) const;
  Value* Param(std::string_view name, AnimatorParameterType type, std::string_view action);
  const Value* Param(std::string_view name, AnimatorParameterType type) const;
  void WarnOnce(std::string_view name, std::string_view what) const;
  bool Holds(const Transition& t) const;
  void Enter(int state);
  void ApplyPose();

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;  // per controller parameter
  std::vector<Transition> transitions_;
  std::vector<ClipBinding> bindings_;  // per state, bound on first use
  int current_ = -1;
  float stateTime_ = 0.f;
  bool fresh_ = false;  // entered since the last step: shown before it moves
  mutable std::vector<std::string> warned_;
};

}  // namespace pc
