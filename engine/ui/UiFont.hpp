#pragma once
// The UI font: DejaVu Sans from Debian's fonts-dejavu-core, found through the content's
// font reference (fonts/fonts.json: "ui" names the file and the package that ships it), so
// the game ships no copy of it. The baked glyphs cover ASCII,
// Latin-1 (ç ö ü Ç Ö Ü), Latin Extended-A (ğ Ğ ı İ ş Ş) and the punctuation the game's
// texts use: typographic quotes ‘ ’ “ ”, dashes, the ellipsis, the bullet, € and ₺, and
// every character the number formats write in any ICU locale (the no-break spaces U+00A0
// and U+202F, ’, the Arabic separators, the direction marks, −). A code point outside them
// draws as '?'.
#include <imgui.h>

#include <string>

namespace pc {

// Where fonts-dejavu-core puts it; used when the reference is missing or unreadable.
inline constexpr const char* kUiFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The file the reference names (read once), else kUiFontPath.
std::string UiFontPath();

// Zero-terminated pairs of first and last code points, for ImFontAtlas.
const ImWchar* UiGlyphRanges();

// Adds the font at `pixelSize` to the atlas; null (with a log line) when the file is
// missing or unreadable.
ImFont* AddUiFont(ImFontAtlas& atlas, float pixelSize);

}  // namespace pc
