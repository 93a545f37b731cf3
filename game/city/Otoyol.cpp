/*
 * Picks one scene object at random from two lists on creation, after hiding the listed ones.
 */
#include "game/city/Otoyol.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {

void Otoyol::OnCreate() {
  if (firstArray.empty() && secondArray.empty()) {
    log::Error(kBothEmptyError);
    return;
  }
  // Hiding comes before the draw, so an object entered twice or in both lists still ends up shown
  // when picked.
  for (const auto* list : {&firstArray, &secondArray})
    for (const Ref<SceneObject>& o : *list)
      if (SceneObject* obj = o.get()) obj->SetActive(false);
  Random& rng = engine().random();
  isSecondArraySelected = rng.Range(0, 2) == 1;
  // The drawn list is empty only when the other one is not.
  if (isSecondArraySelected ? secondArray.empty() : firstArray.empty())
    isSecondArraySelected = !isSecondArraySelected;
  const auto& chosen = isSecondArraySelected ? secondArray : firstArray;
  // The upper bound is exclusive: three entries give 0, 1 or 2. The swap above ensures the list
  // has an entry.
  const int index = rng.Range(0, static_cast<int>(chosen.size()));
  if (SceneObject* o = chosen[static_cast<std::size_t>(index)].get())
    o->SetActive(true);
  else
    log::Warning(kEmptyEntryWarning);
}

void Otoyol::Inspect(Inspection& out) const {
  out.Add("isSecondArraySelected", isSecondArraySelected);
}

}  // namespace pc
