#include "scenes/kit/SceneLanguage.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/menu/TextCatalogue.hpp"

namespace pc {

Text* LabelAt(Scene& s, std::string_view path) {
  const std::size_t cut = path.find('/');
  SceneObject* o = s.FindRoot(path.substr(0, cut));
  if (o && cut != std::string_view::npos) o = o->FindChild(path.substr(cut + 1));
  Text* t = nullptr;
  if (o) {
    t = o->Get<Text>();
    if (!t)
      if (SceneObject* caption = o->FindChild("Text")) t = caption->Get<Text>();
  }
  if (!t) log::Errorf("{}: no label at '{}' for its texts", s.name(), path);
  return t;
}

std::vector<CatalogueLabel> CatalogueLabelsOf(Scene& s) {
  std::vector<CatalogueLabel> out;
  for (CatalogueEntry& e : LoadCatalogue(s.name()))
    if (Text* t = LabelAt(s, e.path))
      out.push_back({Ref<Text>(t), std::move(e.english), std::move(e.turkish)});
  return out;
}

}  // namespace pc
