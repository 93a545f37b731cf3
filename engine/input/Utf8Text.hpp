#pragma once
// UTF-8 helpers for typed text. Lengths that players see (a name field's limit) count
// code points, never bytes: "Şükrü" is five characters and eight bytes, and a byte limit
// would cut a Turkish letter in half.
#include <cstddef>
#include <string>
#include <string_view>

namespace pc {

// Typed text made safe to store: broken UTF-8 sequences and control characters
// (below U+0020, U+007F, and U+0080 to U+009F) are dropped.
std::string SanitizeTypedText(std::string_view utf8);
// Code points in well-formed UTF-8.
std::size_t CodePointCount(std::string_view utf8);
// The first `count` code points.
std::string_view FirstCodePoints(std::string_view utf8, std::size_t count);
// Removes the last code point (no-op on an empty string).
void DropLastCodePoint(std::string& utf8);

}  // namespace pc
