/*
 * Runs a state machine over clips. Construction resolves the controller's state and parameter
 * names to indices once, so testing a transition compares no strings. Game code writes parameter
 * values by name; Advance then moves the state time, tests the transitions in order against those
 * values, switches state if one holds, and writes the pose through that state's clip binding.
 * Enter is the single place where the current state changes, and the fresh_ flag it sets makes a
 * new state show time 0 before its clock runs.
 */
#include "engine/anim/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

namespace {
std::string_view ParameterTypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

// Checked once in Compile, so Holds can read the matching Value field without looking for misfits.
// IfNot on a Trigger and equality on a Float are refused; Int takes both ordering and equality.
bool ModeFits(ConditionMode m, AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Bool: return m == ConditionMode::If || m == ConditionMode::IfNot;
    case AnimatorParameterType::Trigger: return m == ConditionMode::If;
    case AnimatorParameterType::Float:
      return m == ConditionMode::Greater || m == ConditionMode::Less;
    case AnimatorParameterType::Int: return m != ConditionMode::If && m != ConditionMode::IfNot;
  }
  return false;
}
}  // namespace

// A null controller is replaced by an empty one, so controller_ can be dereferenced without
// checks; having no states, it makes Advance return early.
Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(controller ? std::move(controller)
                             : std::make_shared<const AnimatorController>()) {
  Compile();
}

// Builds the index-based data that Holds and Advance work on. values_ runs parallel to the
// controller's parameters and bindings_ to its states. A transition that fails a check is logged
// and left out, which keeps the indices in transitions_ valid.
void Animator::Compile() {
  const AnimatorController& c = *controller_;
  values_.clear();
  for (const AnimatorParameter& p : c.parameters) {
    // The one float default fills all three fields, and the parameter's type later decides which
    // is read: 2.7 gives f = 2.7, i = 2, b = true.
    Value v;
    v.f = p.defaultValue;
    v.i = static_cast<int>(p.defaultValue);
    v.b = p.defaultValue != 0.f;
    values_.push_back(v);
  }
  bindings_.assign(c.states.size(), ClipBinding{});
  transitions_.clear();
  for (const AnimatorTransition& t : c.transitions) {
    Transition out{-1, StateIndex(t.to), {}, t.exitTime};
    bool ok = out.to >= 0;
    if (!ok) log::Errorf("animator transition to unknown state '{}' is dropped", t.to);
    if (ok && !t.from.empty()) {
      out.from = StateIndex(t.from);
      if (out.from < 0) {
        log::Errorf("animator transition from unknown state '{}' is dropped", t.from);
        ok = false;
      }
    }
    for (const AnimatorCondition& cond : t.conditions) {
      if (!ok) break;
      const int p = ParameterIndex(cond.parameter);
      if (p < 0 || !ModeFits(cond.mode, c.parameters[static_cast<std::size_t>(p)].type)) {
        log::Errorf(
            "animator transition '{}' -> '{}': condition on '{}' does not fit a parameter; dropped",
            t.from, t.to, cond.parameter);
        ok = false;
        break;
      }
      out.conditions.push_back({p, cond.mode, cond.threshold});
    }
    if (ok && out.conditions.empty() && !out.exitTime) {
      // It would be taken on every step.
      log::Errorf(
          "animator transition '{}' -> '{}' has neither conditions nor an exit time; dropped",
          t.from, t.to);
      ok = false;
    }
    if (ok) transitions_.push_back(std::move(out));
  }
}

int Animator::ParameterIndex(std::string_view name) const {
  const auto& ps = controller_->parameters;
  for (std::size_t i = 0; i < ps.size(); ++i)
    if (ps[i].name == name) return static_cast<int>(i);
  return -1;
}

int Animator::StateIndex(std::string_view name) const {
  const auto& ss = controller_->states;
  for (std::size_t i = 0; i < ss.size(); ++i)
    if (ss[i].name == name) return static_cast<int>(i);
  return -1;
}

// Const because the getters warn too, hence the mutable warned_. The name alone is the key: a
// parameter used with two wrong types logs only the first.
void Animator::WarnOnce(std::string_view name, std::string_view what) const {
  if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
  warned_.emplace_back(name);
  log::Warningf("Animator on '{}': {} '{}'", object().Path(), what, name);
}

const Animator::Value* Animator::Param(std::string_view name, AnimatorParameterType type) const {
  const int i = ParameterIndex(name);
  if (i < 0) {
    WarnOnce(name, "no parameter named");
    return nullptr;
  }
  const AnimatorParameterType actual = controller_->parameters[static_cast<std::size_t>(i)].type;
  if (actual != type) {
    WarnOnce(name, fmt::format("used as a {} but is a {}:", ParameterTypeName(type),
                               ParameterTypeName(actual)));
    return nullptr;
  }
  return &values_[static_cast<std::size_t>(i)];
}

// The third argument selects this overload; the lookup and its checks stay in the const one. The
// cast only undoes the const added for that call.
Animator::Value* Animator::Param(std::string_view name, AnimatorParameterType type,
                                 std::string_view) {
  return const_cast<Value*>(static_cast<const Animator*>(this)->Param(name, type));
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Value* v = Param(name, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}
bool Animator::GetBool(std::string_view name) const {
  const Value* v = Param(name, AnimatorParameterType::Bool);
  return v && v->b;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = Param(name, AnimatorParameterType::Float, "SetFloat")) v->f = value;
}
float Animator::GetFloat(std::string_view name) const {
  const Value* v = Param(name, AnimatorParameterType::Float);
  return v ? v->f : 0.f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Value* v = Param(name, AnimatorParameterType::Int, "SetInteger")) v->i = value;
}
int Animator::GetInteger(std::string_view name) const {
  const Value* v = Param(name, AnimatorParameterType::Int);
  return v ? v->i : 0;
}
void Animator::SetTrigger(std::string_view name) {
  if (Value* v = Param(name, AnimatorParameterType::Trigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = Param(name, AnimatorParameterType::Trigger, "ResetTrigger")) v->b = false;
}
bool Animator::HasParameter(std::string_view name) const {
  return ParameterIndex(name) >= 0;
}

bool Animator::Play(std::string_view stateName) {
  const int s = StateIndex(stateName);
  if (s < 0) {
    log::Warningf("Animator on '{}': Play of unknown state '{}'", object().Path(), stateName);
    return false;
  }
  // No pose is written here; the next Advance shows time 0. Playing the current state restarts it.
  Enter(s);
  return true;
}

const std::string& Animator::currentState() const {
  static const std::string kNone;
  return current_ >= 0 ? controller_->states[static_cast<std::size_t>(current_)].name : kNone;
}

// Uses the unwrapped state time: 3 s into a 2 s clip gives 1.5, so an exit time of 1.5 on a loop
// waits until halfway through the second pass.
float Animator::normalizedTime() const {
  if (current_ < 0) return 0.f;
  const auto& clip = controller_->states[static_cast<std::size_t>(current_)].clip;
  const float len = clip ? clip->length() : 0.f;
  return len > 0.f ? stateTime_ / len : 0.f;
}

void Animator::Enter(int state) {
  current_ = state;
  stateTime_ = 0.f;
  fresh_ = true;
}

bool Animator::Holds(const Transition& t) const {
  // A named source must be the current state and may also be the target, which restarts it. An
  // any-state transition whose target is already current is refused, or it would restart that
  // state for as long as its conditions hold.
  if (t.from >= 0 ? t.from != current_ : t.to == current_) return false;
  if (t.exitTime && normalizedTime() < *t.exitTime) return false;
  for (const Condition& c : t.conditions) {
    const Value& v = values_[static_cast<std::size_t>(c.parameter)];
    const auto type = controller_->parameters[static_cast<std::size_t>(c.parameter)].type;
    const bool isInt = type == AnimatorParameterType::Int;
    const float x = isInt ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = v.b; break;
      case ConditionMode::IfNot: ok = !v.b; break;
      case ConditionMode::Greater: ok = x > c.threshold; break;
      case ConditionMode::Less: ok = x < c.threshold; break;
      // ModeFits admits equality for Int only, so v.i is the field in use; the threshold is
      // rounded to the nearest int, 2.6 becoming 3.
      case ConditionMode::Equals: ok = v.i == static_cast<int>(std::lround(c.threshold)); break;
      case ConditionMode::NotEqual: ok = v.i != static_cast<int>(std::lround(c.threshold)); break;
    }
    if (!ok) return false;
  }
  return true;
}

// The clock moves before the transitions are tested, so an exit time reached in this step is acted
// on at once. The pose comes last so that it shows a state just entered.
void Animator::Advance(float scaledDt, float unscaledDt) {
  const auto& states = controller_->states;
  if (states.empty()) return;
  if (current_ < 0) {
    const int d = controller_->defaultState.empty() ? 0 : StateIndex(controller_->defaultState);
    if (d < 0)
      log::Errorf("Animator: unknown default state '{}'; the first state is used",
                  controller_->defaultState);
    Enter(std::max(d, 0));
  }
  if (fresh_) {
    fresh_ = false;
  } else {
    const float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDt : scaledDt;
    // Both speeds multiply the frame time: dt 0.1 with speed 2 and state speed 1.5 adds 0.3 s.
    stateTime_ += dt * speed * states[static_cast<std::size_t>(current_)].speed;
  }
  for (const Transition& t : transitions_) {
    if (!Holds(t)) continue;
    // Done only after Holds has accepted the whole transition, so a trigger is not lost when
    // another condition fails.
    for (const Condition& c : t.conditions)
      if (controller_->parameters[static_cast<std::size_t>(c.parameter)].type ==
          AnimatorParameterType::Trigger)
        values_[static_cast<std::size_t>(c.parameter)].b = false;
    // Enter sets fresh_, but ApplyPose below already shows time 0; left set, the flag would make
    // the next step show it again instead of advancing.
    Enter(t.to);
    fresh_ = false;  // shown in this step
    break;
  }
  ApplyPose();
}

// Needs current_ >= 0, which Advance ensures. A state without a clip writes nothing, so objects
// keep what was last applied.
void Animator::ApplyPose() {
  const AnimatorState& s = controller_->states[static_cast<std::size_t>(current_)];
  if (!s.clip) return;
  ClipBinding& b = bindings_[static_cast<std::size_t>(current_)];
  // Binds on the state's first pose. The binding keeps a bare pointer to the clip, which
  // controller_ holds alive.
  if (!b.boundTo(*s.clip)) b.Bind(*s.clip, object());
  b.Apply(s.clip->WrapTime(stateTime_));
}

void Animator::OnEnable() {
  if (auto* sys = engine().service<AnimationSystem>()) sys->Register(*this);
}

// Only the registration ends; current_, stateTime_ and the parameter values are untouched, which
// lets a later enable resume.
void Animator::OnDisable() {
  if (auto* sys = engine().service<AnimationSystem>()) sys->Unregister(*this);
}

void Animator::Inspect(Inspection& out) const {
  out.Add("state", currentState());
  out.Add("stateTime", static_cast<double>(stateTime_));
  out.Add("speed", static_cast<double>(speed));
  out.Add("updateMode",
          std::string(updateMode == AnimatorUpdateMode::Normal ? "Normal" : "UnscaledTime"));
  const auto& ps = controller_->parameters;
  for (std::size_t i = 0; i < ps.size(); ++i) {
    const Value& v = values_[i];
    std::string key = "param." + ps[i].name;
    switch (ps[i].type) {
      case AnimatorParameterType::Bool:
      case AnimatorParameterType::Trigger: out.Add(std::move(key), v.b); break;
      case AnimatorParameterType::Float: out.Add(std::move(key), static_cast<double>(v.f)); break;
      case AnimatorParameterType::Int: out.Add(std::move(key), static_cast<int64_t>(v.i)); break;
    }
  }
}

}  // namespace pc
