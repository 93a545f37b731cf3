#include "engine/ui/HandlerBindings.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace pc {

void HandlerBindings::Add(SceneObject& target, std::string handler, HandlerArg arg) {
  bindings_.push_back(
      HandlerBinding{Ref<SceneObject>(&target), std::move(handler), std::move(arg)});
}

void HandlerBindings::Invoke(Engine& engine, const HandlerArg& value) const {
  // Copied: a handler may bind or clear handlers of the widget that called it.
  const std::vector<HandlerBinding> snapshot = bindings_;
  for (const HandlerBinding& b : snapshot) {
    SceneObject* target = b.target.get();
    if (!target) {
      log::Warningf("handler '{}' not called: its target object is gone", b.handler);
      continue;
    }
    const bool own = !std::holds_alternative<std::monostate>(b.arg);
    engine.CallHandler(*target, b.handler, own ? b.arg : value);  // logs a missing handler
  }
}

}  // namespace pc
