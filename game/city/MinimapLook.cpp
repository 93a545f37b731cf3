/*
 * Builds a MinimapLook by laying the fields of a JSON document over the struct's defaults, and
 * keeps one shared result for the whole run. The parser collects problems in a list and the loader
 * logs them.
 */
#include "game/city/MinimapLook.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"
#include "game/core/ContentFields.hpp"

namespace pc {

MinimapLook MinimapLookFromJson(const nlohmann::json& doc, std::vector<std::string>& problems,
                                std::string_view file) {
  MinimapLook look;
  ContentFields f(file, problems);
  if (!doc.is_object()) {
    f.Fail("", "it must be an object");
    return look;
  }
  constexpr bool kOptional = true;
  f.Float(doc, "", "span", 40.f, 2000.f, look.span, kOptional);
  f.Float(doc, "", "playerDrop", 0.f, 0.45f, look.playerDrop, kOptional);
  f.Float(doc, "", "routeWidth", 0.05f, 1.f, look.routeWidth, kOptional);
  // Colours are [r, g, b]; the background keeps its own transparency.
  float alpha = look.background.a;
  // Alpha goes through a local that is written back after the colour is read, so it holds whatever
  // the colour read does to it. A document with only backgroundAlpha 0.5 keeps the default red,
  // green and blue and ends at 0.5.
  f.Float(doc, "", "backgroundAlpha", 0.f, 1.f, alpha, kOptional);
  f.Colour(doc, "", "background", look.background, kOptional);
  look.background.a = alpha;
  f.Colour(doc, "", "border", look.border, kOptional);
  f.Colour(doc, "", "street", look.street, kOptional);
  f.Colour(doc, "", "motorway", look.motorway, kOptional);
  f.Colour(doc, "", "water", look.water, kOptional);
  f.Colour(doc, "", "plainLight", look.plainLight, kOptional);
  f.Colour(doc, "", "player", look.player, kOptional);
  return look;
}

const MinimapLook& LoadMinimapLook() {
  // Initialised on the first call; a file changed later has no effect until the program restarts.
  static const MinimapLook look = [] {
    auto j = LoadContentJson(kMinimapLookFile);
    if (!j) return MinimapLook{};  // the loader said why
    std::vector<std::string> problems;
    MinimapLook l = MinimapLookFromJson(*j, problems);
    for (const std::string& p : problems) log::Errorf("{}", p);
    return l;
  }();
  return look;
}

}  // namespace pc
