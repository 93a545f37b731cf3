/*
 * Connects a built scene's labels and components to the text catalogues. Paths are resolved to
 * objects, then to Text or other components, and the results become catalogue labels or rewriters
 * that run with a language number. The objects must exist before these functions are called,
 * because each path is looked up at once and a miss is logged and skipped.
 */
#include "scenes/kit/SceneLanguage.hpp"

#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/menu/ChangeLanguage.hpp"
#include "game/menu/SettingsManager.hpp"
#include "game/menu/TextCatalogue.hpp"
#include "game/vehicle/SpeedReadout.hpp"

namespace pc {

SceneObject* ObjectAt(Scene& s, std::string_view path) {
  // The part before the first slash names a root and the rest goes to FindChild in one piece.
  // Without a slash, substr(0, npos) is the whole path and the root itself is the answer.
  const std::size_t cut = path.find('/');
  SceneObject* o = s.FindRoot(path.substr(0, cut));
  if (o && cut != std::string_view::npos) o = o->FindChild(path.substr(cut + 1));
  return o;
}

Text* LabelAt(Scene& s, std::string_view path) {
  SceneObject* o = ObjectAt(s, path);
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
  // The entries are a temporary list, so their texts can be moved out. A skipped entry leaves no
  // gap in the result.
  for (CatalogueEntry& e : LoadCatalogue(s.name()))
    if (Text* t = LabelAt(s, e.path))
      out.push_back({Ref<Text>(t), std::move(e.english), std::move(e.turkish)});
  return out;
}

CatalogueTexts::CatalogueTexts() {
  auto entries = std::make_shared<std::map<std::string, CatalogueEntry, std::less<>>>();
  for (CatalogueEntry& e : LoadCatalogue("Messages")) {
    // The key is copied before the entry is moved, as the entry keeps its own path. If a path
    // occurs twice, emplace keeps the first.
    std::string key = e.path;
    entries->emplace(std::move(key), std::move(e));
  }
  entries_ = std::move(entries);
}

void CatalogueTexts::Put(std::string& field, std::string_view key, int language) const {
  const auto it = entries_->find(key);
  if (it == entries_->end()) {
    log::Errorf("the catalogues have no message '{}'", key);
    return;
  }
  field = language == 1 ? it->second.turkish : it->second.english;
}

SceneTexts& BuildSceneTexts(Scene& s) {
  SceneObject& o = s.CreateObject("SceneTexts");
  o.Add<ChangeLanguage>();  // the intro is the first scene of a first run: its language first
  SceneTexts& texts = o.Add<SceneTexts>();
  texts.labels = CatalogueLabelsOf(s);
  return texts;
}

void AddSpeedUnits(Scene& s, std::vector<TextRewriter>& rewriters,
                   std::initializer_list<std::string_view> paths) {
  // Each rewriter copies this object, and the copies share one map through the shared pointer, so
  // the catalogue is read once for all paths and outlives this call.
  const CatalogueTexts say;
  for (std::string_view path : paths)
    if (auto* speed = ComponentAt<SpeedReadout>(s, path))
      AddRewriter(rewriters, *speed, say, [](SpeedReadout& c, auto put) {
        // The text set here is the fallback: Put leaves it alone when the key is missing.
        std::string unit = "km/h";
        put(unit, "speed.unit");
        c.SetUnit(std::move(unit));
      });
}

void AddRenderQualityTexts(Scene& s, std::vector<TextRewriter>& rewriters, std::string_view path) {
  if (auto* settings = ComponentAt<SettingsManager>(s, path))
    AddRewriter(rewriters, *settings, CatalogueTexts{}, [](SettingsManager& c, auto put) {
      // Fresh defaults on each run keep a missing key from showing the previous language's text.
      // The braces are left for the number, so a translation needs them too.
      std::string off = "Off", on = "{}x", scale = "{} %";
      put(off, "settings.multisamplingOff");
      put(on, "settings.multisamplingOn");
      put(scale, "settings.renderScale");
      c.SetRenderQualityTexts(std::move(off), std::move(on), std::move(scale));
    });
}

}  // namespace pc
