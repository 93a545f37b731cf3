#include "engine/ui/UiFont.hpp"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Content.hpp"
#include "engine/core/Log.hpp"

namespace pc {

const ImWchar* UiGlyphRanges() {
  static const ImWchar kRanges[] = {
      0x0020,
      0x00FF,  // Basic Latin, Latin-1 Supplement
      0x0100,
      0x017F,  // Latin Extended-A
      // What the number formats write besides digits (engine/core/Format.hpp), over every
      // ICU locale: no-break and narrow no-break spaces (fr: 1 250 000), ’ (de_CH), the
      // Arabic comma and separators, the left-to-right and right-to-left marks, the minus.
      0x060C,
      0x060C,  // Arabic comma
      0x066B,
      0x066C,  // Arabic decimal and thousands separators
      0x200E,
      0x200F,  // left-to-right and right-to-left marks (drawn as nothing)
      0x2013,
      0x2014,  // en and em dash
      0x2018,
      0x201E,  // single and double quotation marks
      0x2022,
      0x2022,  // bullet
      0x2026,
      0x2026,  // ellipsis
      0x202F,
      0x202F,  // narrow no-break space
      0x20AC,
      0x20AC,  // euro sign
      0x20BA,
      0x20BA,  // Turkish lira sign
      0x2212,
      0x2212,  // minus sign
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
