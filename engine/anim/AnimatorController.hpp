#pragma once
// The data of an animator: parameters, states (each a clip) and transitions between them
// on parameter conditions. Plain data, shared by every Animator that uses it; the live
// state (current state, its time, parameter values) is in the Animator component.
//
//   auto walk = std::make_shared<AnimatorController>();
//   walk->Bool("IsRunning")
//       .State("Idle", idleClip)
//       .State("Run", runClip)
//       .Transition("Idle", "Run", {{"IsRunning", ConditionMode::If}})
//       .Transition("Run", "Idle", {{"IsRunning", ConditionMode::IfNot}});
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.hpp"

namespace pc {

enum class AnimatorParameterType : uint8_t { Bool, Float, Int, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0.f;  // bools and triggers: non-zero is set; ints: truncated
};

enum class ConditionMode : uint8_t {
  If,        // bool or trigger is set
  IfNot,     // bool is clear
  Greater,   // float or int > threshold
  Less,      // float or int < threshold
  Equals,    // int == threshold
  NotEqual,  // int != threshold
};

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.f;
};

struct AnimatorTransition {
  std::string from;  // "" from any state (never to the state it is in)
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  // When set, the transition waits until the state's normalised time (state time ÷ clip
  // length, growing past 1 on a loop) reaches this value. A transition needs conditions,
  // an exit time, or both.
  std::optional<float> exitTime;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be empty: a state that shows nothing
  float speed = 1.f;
};

struct AnimatorController {
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  // Evaluated in this order each step; the first whose conditions hold is taken (one per
  // step). Taking a transition clears the triggers its conditions read.
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // "" for the first state

  AnimatorController& Bool(std::string name, bool value = false);
  AnimatorController& Float(std::string name, float value = 0.f);
  AnimatorController& Int(std::string name, int value = 0);
  AnimatorController& Trigger(std::string name);
  AnimatorController& State(std::string name, std::shared_ptr<const AnimationClip> clip,
                            float speed = 1.f);
  AnimatorController& State(std::string name, AnimationClip clip, float speed = 1.f);
  AnimatorController& Transition(std::string from, std::string to,
                                 std::vector<AnimatorCondition> conditions,
                                 std::optional<float> exitTime = std::nullopt);
};

}  // namespace pc
