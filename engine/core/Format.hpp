#pragma once
// Number texts for the player, in the player's culture (ICU), plus culture-free helpers.
//
// A Culture names an ICU locale ("en_US", "tr_TR", "de_CH", or just "tr"); its whole name
// reaches ICU, region included, so de_CH groups with ’ where de groups with '.'. Digits
// are always 0-9 (the culture's separators, Latin digits). The game sets the current
// culture once at start from the device's numbers locale (SetCurrentCulture, DeviceCulture);
// until then it is en_US. The culture-aware functions keep one ICU formatter per culture and
// pattern, so per-frame calls create no formatter. They are safe from any thread; the current
// culture itself is set and read on the main thread.
// When ICU cannot format (an unusable culture name, an ICU error) the error is logged and
// plain digits are returned ("12500", "59.8").
#include <string>
#include <string_view>
#include <utility>

namespace pc {

class Culture {
 public:
  Culture() : name_("en_US") {}
  explicit Culture(std::string icuLocaleName) : name_(std::move(icuLocaleName)) {}
  const std::string& Name() const { return name_; }
  friend bool operator==(const Culture&, const Culture&) = default;

 private:
  std::string name_;
};

void SetCurrentCulture(const Culture& culture);
const Culture& CurrentCulture();

// "#,##0": whole number with the culture's grouping (12500 -> "12,500" en_US, "12.500" tr_TR).
std::string FormatGrouped(long long value, const Culture& culture);
inline std::string FormatGrouped(long long value) {
  return FormatGrouped(value, CurrentCulture());
}

// Fixed decimals without grouping, rounded half to even: FormatFixed(59.8, 1) is "59.8" in
// en_US and "59,8" in tr_TR. `decimals` is clamped to [0, 15].
std::string FormatFixed(double value, int decimals, const Culture& culture);
inline std::string FormatFixed(double value, int decimals) {
  return FormatFixed(value, decimals, CurrentCulture());
}

// At least two digits, zero-padded: 5 -> "05", 12 -> "12", 123 -> "123", -5 -> "-05".
std::string TwoDigits(int value);
// Shortest text that reads back as the same float, without culture: 12.5 -> "12.5",
// 3 -> "3", 0.1f -> "0.1". Very large or small magnitudes use an exponent ("1e+20").
std::string PlainNumber(float value);

}  // namespace pc
