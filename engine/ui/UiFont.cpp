#include "engine/ui/UiFont.hpp"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"

namespace pc {

const ImWchar* UiGlyphRanges() {
  static const ImWchar kRanges[] = {
      0x0020, 0x00FF,  // Basic Latin, Latin-1 Supplement
      0x0100, 0x017F,  // Latin Extended-A
      0x2013, 0x2014,  // en and em dash
      0x2018, 0x201E,  // single and double quotation marks
      0x2022, 0x2022,  // bullet
      0x2026, 0x2026,  // ellipsis
      0x20AC, 0x20AC,  // euro sign
      0x20BA, 0x20BA,  // Turkish lira sign
      0,
  };
  return kRanges;
}

std::string UiFontPath() {
  static const std::string path = [] {
    const auto fonts = LoadContentJson("fonts/fonts.json");
    if (fonts && fonts->contains("ui") && (*fonts)["ui"].value("file", std::string()).size())
      return (*fonts)["ui"]["file"].get<std::string>();
    return std::string(kUiFontPath);
  }();
  return path;
}

ImFont* AddUiFont(ImFontAtlas& atlas, float pixelSize) {
  const std::string path = UiFontPath();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    log::Errorf("UI font missing: {} (package fonts-dejavu-core)", path);
    return nullptr;
  }
  ImFontConfig config;
  config.OversampleH = 2;  // sharper at the fractional sizes the canvas scale gives
  config.OversampleV = 2;
  ImFont* font = atlas.AddFontFromFileTTF(path.c_str(), pixelSize, &config, UiGlyphRanges());
  if (!font) log::Errorf("UI font could not be read: {}", path);
  return font;
}

}  // namespace pc
