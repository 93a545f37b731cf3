/*
 * Fills a controller by appending to its lists, returning the controller so that calls chain. Call
 * order matters: Animator tests transitions in the order they were added, and falls back to the
 * first state when no default is named. Names are not checked here, so a transition may mention a
 * state added later, as long as it exists when an Animator is constructed.
 */
#include "engine/anim/AnimatorController.hpp"

namespace pc {

AnimatorController& AnimatorController::Bool(std::string name, bool value) {
  parameters.push_back({std::move(name), AnimatorParameterType::Bool, value ? 1.f : 0.f});
  return *this;
}

AnimatorController& AnimatorController::Float(std::string name, float value) {
  parameters.push_back({std::move(name), AnimatorParameterType::Float, value});
  return *this;
}

// The default is kept as a float like the others and cast back by Animator: 3 is stored as 3.f and
// read as 3.
AnimatorController& AnimatorController::Int(std::string name, int value) {
  parameters.push_back({std::move(name), AnimatorParameterType::Int, static_cast<float>(value)});
  return *this;
}

AnimatorController& AnimatorController::Trigger(std::string name) {
  parameters.push_back({std::move(name), AnimatorParameterType::Trigger, 0.f});
  return *this;
}

AnimatorController& AnimatorController::State(std::string name,
                                              std::shared_ptr<const AnimationClip> clip,
                                              float speed) {
  states.push_back({std::move(name), std::move(clip), speed});
  return *this;
}

AnimatorController& AnimatorController::State(std::string name, AnimationClip clip, float speed) {
  return State(std::move(name), std::make_shared<const AnimationClip>(std::move(clip)), speed);
}

AnimatorController& AnimatorController::Transition(std::string from, std::string to,
                                                   std::vector<AnimatorCondition> conditions,
                                                   std::optional<float> exitTime) {
  transitions.push_back({std::move(from), std::move(to), std::move(conditions), exitTime});
  return *this;
}

}  // namespace pc
