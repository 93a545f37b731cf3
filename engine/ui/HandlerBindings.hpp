#pragma once
// Handlers bound by name: a widget holds (target object, handler name, optional argument)
// triples and calls Engine::CallHandler on each, so a scene's button and an automation
// script reach the same handler. A binding without an argument of its own passes the
// widget's value (a slider's number, a toggle's state, a field's text).
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

class Engine;
class SceneObject;

struct HandlerBinding {
  Ref<SceneObject> target;
  std::string handler;
  HandlerArg arg;  // std::monostate: pass the widget's value
};

class HandlerBindings {
 public:
  void Add(SceneObject& target, std::string handler, HandlerArg arg = {});
  void Clear() { bindings_.clear(); }
  const std::vector<HandlerBinding>& entries() const { return bindings_; }

  // Calls every bound handler in the order bound. A binding whose target is gone, or
  // whose target has no such handler, is logged and skipped.
  void Invoke(Engine& engine, const HandlerArg& value = {}) const;

 private:
  std::vector<HandlerBinding> bindings_;
};

}  // namespace pc
