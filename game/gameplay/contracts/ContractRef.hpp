#pragma once
// A handle to a component through one of the contracts (small interfaces) it implements,
// for components of different modules that call each other without knowing each other's
// class. Like Ref it reads as empty once the component is destroyed. It can only be made
// from a component that implements the contract, so a scene builder that wires the wrong
// component fails to compile instead of failing silently at run time. Main thread only.
#include <concepts>

#include "engine/core/Component.hpp"
#include "engine/core/Handle.hpp"

namespace pc {

template <class I>
class ContractRef {
 public:
  ContractRef() = default;
  template <class C>
  requires std::derived_from<C, Component> && std::derived_from<C, I> ContractRef(C* component)
      : component_(component), target_(component) {}  // NOLINT: as Ref

  // The contract; null once the component is destroyed (or when none was wired).
  I* get() const { return component_.alive() ? target_ : nullptr; }
  I* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  // The component behind the contract, to ask whether it is active; null as get() is.
  Component* component() const { return component_.get(); }
  void reset() {
    component_.reset();
    target_ = nullptr;
  }

 private:
  Ref<Component> component_;
  // Read only while `component_` resolves: the slot's generation proves it is the same
  // component, so the pointer cannot dangle.
  I* target_ = nullptr;
};

}  // namespace pc
