#pragma once
// Wiring a scene's text writer: the labels are found by their object paths from the scene's
// roots once the scene is built, so that a builder names them without threading every
// label through its helpers.
#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Text.hpp"
#include "game/menu/CatalogueLabels.hpp"
#include "game/menu/TextCatalogue.hpp"

namespace pc {

// The label at `path` ("Root/Child/Grandchild"): the Text on that object, else the one on its
// child "Text" (a button's caption); null, with an error naming the scene and the path, when
// there is none.
Text* LabelAt(Scene& s, std::string_view path);

// The catalogue's labels of the scene (its name is the catalogue's section), bound to their
// Text components; a path that names no label is logged and left out.
std::vector<CatalogueLabel> CatalogueLabelsOf(Scene& s);

// The object at `path` (as LabelAt takes it), null when there is none.
SceneObject* ObjectAt(Scene& s, std::string_view path);

// The component C on the object at `path`; null, with an error naming the scene and the path,
// when there is none.
template <class C>
C* ComponentAt(Scene& s, std::string_view path) {
  SceneObject* o = ObjectAt(s, path);
  C* c = o ? o->Get<C>() : nullptr;
  if (!c) log::Errorf("{}: the component that writes texts at '{}' is missing", s.name(), path);
  return c;
}

// The texts that components write while playing (a state, a unit, a line with numbers in
// it), by key, from the catalogues' section "Messages"; read once, when a scene is built.
class CatalogueTexts {
 public:
  CatalogueTexts();
  // The key's text in `language` (1 Turkish, else English) into `field`; a key the section
  // does not hold is logged and the field keeps its text.
  void Put(std::string& field, std::string_view key, int language) const;

 private:
  std::shared_ptr<const std::map<std::string, CatalogueEntry, std::less<>>> entries_;
};

// Adds a rewriter that, while `component` lives, hands it to write(component, put) with
// put(field, key) filling one of its texts in the language being written.
template <class C, class Write>
void AddRewriter(std::vector<TextRewriter>& rewriters, C& component, const CatalogueTexts& texts,
                 Write write) {
  rewriters.push_back([ref = Ref<C>(&component), texts, write](int language) {
    C* c = ref.get();
    if (!c) return;
    write(*c, [&](std::string& field, std::string_view key) { texts.Put(field, key, language); });
  });
}

// The text writer of a scene without settings (the intro, the level set): an object
// "SceneTexts" with the first run's ChangeLanguage and the scene's catalogue labels; the
// caller adds the rewriters of its components. Call it last, once every label is built.
SceneTexts& BuildSceneTexts(Scene& s);

// Rewriters for the speed readouts at `paths`: their unit in the language written.
void AddSpeedUnits(Scene& s, std::vector<TextRewriter>& rewriters,
                   std::initializer_list<std::string_view> paths);

// A rewriter for the settings' render-quality values ("Off", "4x", "70 %") of the
// SettingsManager at `path`.
void AddRenderQualityTexts(Scene& s, std::vector<TextRewriter>& rewriters, std::string_view path);

// Sets field `n` of a writer's field array to the label at each (n, path).
template <std::size_t N>
void BindFields(Scene& s, std::array<Ref<Text>, N>& fields,
                std::initializer_list<std::pair<int, std::string_view>> paths) {
  for (const auto& [n, path] : paths)
    if (n > 0 && static_cast<std::size_t>(n) < N)
      if (Text* t = LabelAt(s, path)) fields[static_cast<std::size_t>(n)] = t;
}

}  // namespace pc
