#include "engine/ui/UiFont.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <unicode/locid.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Format.hpp"

namespace pc {
namespace {

// The baked font as the renderer makes it, read back glyph by glyph (no GL needed); the
// Turkish letters are in PaintTest.
struct UiFontNumbersTest : ::testing::Test {
  ImFontAtlas atlas;
  ImFont* font = nullptr;
  UiFontNumbersTest() {
    font = AddUiFont(atlas, 20.f);
    if (font != nullptr) atlas.Build();
  }
  bool Draws(uint32_t codePoint) const {
    return font->FindGlyphNoFallback(static_cast<ImWchar>(codePoint)) != nullptr;
  }
};

// Each code point of `utf8`, in order.
std::vector<uint32_t> CodePoints(std::string_view utf8) {
  std::vector<uint32_t> out;
  int32_t i = 0;
  const auto n = static_cast<int32_t>(utf8.size());
  while (i < n) {
    UChar32 c = 0;
    U8_NEXT(utf8.data(), i, n, c);
    out.push_back(static_cast<uint32_t>(c));
  }
  return out;
}

TEST_F(UiFontNumbersTest, TheSeparatorsOfNumbersHaveTheirOwnGlyphs) {
  ASSERT_NE(font, nullptr) << "the UI font (fonts-dejavu-core) is installed";
  const std::map<uint32_t, const char*> separators = {
      {0x00A0, "NO-BREAK SPACE (de_AT, ru)"},
      {0x202F, "NARROW NO-BREAK SPACE (fr)"},
      {0x2019, "RIGHT SINGLE QUOTATION MARK (de_CH)"},
      {0x066B, "ARABIC DECIMAL SEPARATOR"},
      {0x066C, "ARABIC THOUSANDS SEPARATOR"},
      {0x060C, "ARABIC COMMA"},
      {0x2212, "MINUS SIGN"},
  };
  for (const auto& [c, name] : separators) EXPECT_TRUE(Draws(c)) << name;
}

// Whatever the player's locale, a coin balance and the frame rate come out in characters
// the font draws: no '?' on any device.
TEST_F(UiFontNumbersTest, EveryLocalesNumbersDrawWithoutAFallback) {
  ASSERT_NE(font, nullptr);
  int32_t count = 0;
  const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
  ASSERT_GT(count, 100);
  std::map<uint32_t, std::string> missing;  // code point -> the first locale that writes it
  for (int32_t i = 0; i < count; ++i) {
    const Culture culture(locales[i].getName());
    const std::string texts[] = {FormatGrouped(1250000, culture), FormatGrouped(-1250000, culture),
                                 FormatFixed(59.8, 1, culture), FormatFixed(-59.8, 1, culture)};
    for (const std::string& text : texts)
      for (uint32_t c : CodePoints(text))
        if (!Draws(c)) missing.try_emplace(c, culture.Name() + ": " + text);
  }
  for (const auto& [c, where] : missing) ADD_FAILURE() << "U+" << std::hex << c << " in " << where;
}

}  // namespace
}  // namespace pc
