#pragma once
// Texts with numbers in them, as the catalogues give them: "+{}% braking force",
// "GÖREV {} OYNA". No format language, so a translated text cannot make a format fail.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace pc {

// `pattern` with each "{}" replaced by the next of `values`, in order; extra "{}" stay.
inline std::string FillIn(std::string_view pattern, std::initializer_list<std::string> values) {
  std::string out;
  auto next = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (next != values.end() && pattern.compare(i, 2, "{}") == 0) {
      out += *next++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace pc
