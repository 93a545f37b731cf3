/*
 * Holds the parts of a component that do not depend on its type: the enabled switch, named
 * handlers and the timed sequences it started. Enabling is passed on to the engine, which is told
 * only when the object is live and active. Handlers and sequence handles share a lazily made
 * extras block, so queries check for it first.
 */
#include "engine/core/Component.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

Component::~Component() = default;

Engine& Component::engine() const {
  return object_->engine();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->live() && object_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // On an inactive or not yet live object only the flag changes, and no engine call is made here.
  if (!object_ || !object_->live() || !object_->activeInHierarchy() || destroyed_) return;
  if (on) {
    // Creation has to come before enabling, and this component may not have been through it yet.
    if (!created_) engine().ComponentCreated(*this);
    engine().ComponentEnabled(*this);
  } else {
    engine().ComponentDisabled(*this);
  }
}

void Component::Handler(std::string name, std::function<void()> fn) {
  Handler(std::move(name), HandlerFn([f = std::move(fn)](const HandlerArg&) { f(); }));
}

void Component::Handler(std::string name, HandlerFn fn) {
  // Registering a name again replaces its handler, so names stay unique and lookups can stop at
  // the first match.
  for (auto& [n, f] : extras().handlers) {
    if (n == name) {
      f = std::move(fn);
      return;
    }
  }
  extras().handlers.emplace_back(std::move(name), std::move(fn));
}

bool Component::HasHandler(std::string_view name) const {
  if (!extras_) return false;
  return std::any_of(extras_->handlers.begin(), extras_->handlers.end(),
                     [&](const auto& h) { return h.first == name; });
}

bool Component::Invoke(std::string_view name, const HandlerArg& arg) {
  for (auto& [n, f] : extras().handlers) {
    if (n == name) {
      HandlerFn copy = f;  // the handler may replace itself
      copy(arg);
      return true;
    }
  }
  log::Warningf("{} on '{}' has no handler named '{}'", TypeName(),
                object_ ? object_->name() : std::string("?"), name);
  return false;
}

std::vector<std::string> Component::HandlerNames() const {
  std::vector<std::string> out;
  if (extras_)
    for (const auto& h : extras_->handlers) out.push_back(h.first);
  return out;
}

SequenceHandle Component::StartSequence(Sequence seq) {
  if (!object_ || !object_->activeInHierarchy() || destroyed_) {
    log::Warningf("{} on '{}' cannot start a timed sequence while its object is inactive",
                  TypeName(), object_ ? object_->name() : std::string("?"));
    return {};
  }
  auto& mine = extras().sequences;
  // Finished sequences are dropped on each start, so the list does not grow with every sequence
  // ever run.
  std::erase_if(mine, [&](SequenceHandle h) { return !engine().sequences().Running(h); });
  SequenceHandle h = engine().sequences().Start(std::move(seq), this);
  // A sequence may already be over when Start returns, and then there is nothing to keep.
  if (engine().sequences().Running(h)) extras().sequences.push_back(h);
  return h;
}

void Component::StopSequence(SequenceHandle& h) {
  if (object_) engine().sequences().Stop(h);
  h = {};
}

void Component::StopAllSequences() {
  if (!object_ || !extras_) return;
  std::vector<SequenceHandle> all;
  // The list is emptied before anything is stopped, so a change to it during Stop cannot upset the
  // loop.
  all.swap(extras_->sequences);
  for (SequenceHandle h : all) engine().sequences().Stop(h);
}

bool Component::SequenceRunning(SequenceHandle h) const {
  return object_ && engine().sequences().Running(h);
}

}  // namespace pc
