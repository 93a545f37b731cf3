/*
 * Steps through UTF-8 with ICU's macros, which take a byte pointer and int32_t offsets, hence the
 * casts. SanitizeTypedText decodes and checks each sequence; the other functions only move an
 * offset over code points and cut there.
 */
#include "engine/input/Utf8Text.hpp"

#include <unicode/utf8.h>

#include <cstdint>

namespace pc {

std::string SanitizeTypedText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto length = static_cast<int32_t>(utf8.size());
  int32_t i = 0;
  while (i < length) {
    const int32_t start = i;
    UChar32 c;
    // Moves i on even over a broken sequence, so the loop ends on any input.
    U8_NEXT(s, i, length, c);
    // A broken sequence (c < 0), or a control: C0, DEL and C1 (U+0080 to U+009F, which
    // holds the next-line control U+0085).
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) continue;
    out.append(utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
  }
  return out;
}

std::size_t CodePointCount(std::string_view utf8) {
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto length = static_cast<int32_t>(utf8.size());
  std::size_t n = 0;
  for (int32_t i = 0; i < length; ++n) U8_FWD_1(s, i, length);
  return n;
}

std::string_view FirstCodePoints(std::string_view utf8, std::size_t count) {
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto length = static_cast<int32_t>(utf8.size());
  int32_t i = 0;
  // For "Şükrü" and a count of 2, i goes 0, 2, 4. The result views the caller's bytes, which must
  // outlive it.
  for (std::size_t n = 0; n < count && i < length; ++n) U8_FWD_1(s, i, length);
  return utf8.substr(0, static_cast<std::size_t>(i));
}

void DropLastCodePoint(std::string& utf8) {
  if (utf8.empty()) return;
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  auto i = static_cast<int32_t>(utf8.size());
  U8_BACK_1(s, 0, i);
  utf8.resize(static_cast<std::size_t>(i));
}

}  // namespace pc
