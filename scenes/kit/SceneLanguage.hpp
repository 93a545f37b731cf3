#pragma once
// Wiring a scene's text writer: the labels are found by their object paths from the scene's
// roots once the scene is built, so that a builder names them without threading every
// label through its helpers.
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/CatalogueLabels.hpp"

namespace pc {

// The label at `path` ("Root/Child/Grandchild"): the Text on that object, else the one on its
// child "Text" (a button's caption); null, with an error naming the scene and the path, when
// there is none.
Text* LabelAt(Scene& s, std::string_view path);

// The catalogue's labels of the scene (its name is the catalogue's section), bound to their
// Text components; a path that names no label is logged and left out.
std::vector<CatalogueLabel> CatalogueLabelsOf(Scene& s);

// Sets field `n` of a writer's field array to the label at each (n, path).
template <std::size_t N>
void BindFields(Scene& s, std::array<Ref<Text>, N>& fields,
                std::initializer_list<std::pair<int, std::string_view>> paths) {
  for (const auto& [n, path] : paths)
    if (n > 0 && static_cast<std::size_t>(n) < N)
      if (Text* t = LabelAt(s, path)) fields[static_cast<std::size_t>(n)] = t;
}

}  // namespace pc
