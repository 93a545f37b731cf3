#include "engine/core/Format.hpp"

#include "engine/core/Log.hpp"

#include <fmt/format.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>

namespace pc {
namespace {

constexpr int kMaxDecimals = 15;

// A formatter that could not be made stays null after one logged error, so a bad
// culture costs one error line, not one per frame.
struct Slot {
  bool tried = false;
  std::unique_ptr<icu::DecimalFormat> format;
};

struct CultureFormats {
  Slot grouped;
  std::array<Slot, kMaxDecimals + 1> fixed;
};

struct Cache {
  std::mutex mutex;
  std::map<std::string, CultureFormats, std::less<>> byCulture;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

Culture& Current() {
  static Culture culture;
  return culture;
}

std::string FixedPattern(int decimals) {
  return decimals == 0 ? std::string("0")
                       : "0." + std::string(static_cast<std::size_t>(decimals), '0');
}

std::unique_ptr<icu::DecimalFormat> MakeFormat(const std::string& cultureName,
                                               const std::string& pattern) {
  icu::Locale locale(cultureName.c_str());
  if (locale.isBogus() || cultureName.empty()) {
    log::Errorf("Number format: '{}' is not a usable culture name; using plain digits",
                cultureName);
    return nullptr;
  }
  UErrorCode status = U_ZERO_ERROR;
  // The culture's separators with the digits 0-9, whatever digits the locale writes by
  // default (Arabic-Indic, Devanagari ...): the game's font and texts are Latin.
  locale.setKeywordValue("numbers", "latn", status);
  if (U_FAILURE(status)) {
    log::Errorf("Number format: culture '{}' takes no digit setting: {}", cultureName,
                u_errorName(status));
    return nullptr;
  }
  auto symbols = std::make_unique<icu::DecimalFormatSymbols>(locale, status);
  if (U_FAILURE(status)) {
    log::Errorf("Number format: no symbols for culture '{}': {}", cultureName, u_errorName(status));
    return nullptr;
  }
  auto format = std::make_unique<icu::DecimalFormat>(icu::UnicodeString::fromUTF8(pattern),
                                                     symbols.release(), status);
  if (U_FAILURE(status)) {
    log::Errorf("Number format: pattern '{}' for culture '{}' failed: {}", pattern, cultureName,
                u_errorName(status));
    return nullptr;
  }
  format->setRoundingMode(icu::DecimalFormat::kRoundHalfEven);
  return format;
}

// Runs `use` with the cached formatter (null when ICU could not make one).
template <class Use>
std::string WithFormat(const Culture& culture, int decimals, Use use) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  auto it = cache.byCulture.find(culture.Name());
  if (it == cache.byCulture.end()) it = cache.byCulture.try_emplace(culture.Name()).first;
  Slot& slot =
      decimals < 0 ? it->second.grouped : it->second.fixed[static_cast<std::size_t>(decimals)];
  if (!slot.tried) {
    slot.tried = true;
    slot.format = MakeFormat(culture.Name(), decimals < 0 ? "#,##0" : FixedPattern(decimals));
  }
  return use(slot.format.get());
}

// Every character a culture's separators bring is one the UI font draws (UiGlyphRanges),
// but for Adlam's grouping sign, REVERSED COMMA, which the font lacks: it shows as the
// comma it mirrors, so no number of any locale shows a '?'.
std::string ToUtf8(icu::UnicodeString text) {
  constexpr UChar kReversedComma = 0x2E41;
  text.findAndReplace(icu::UnicodeString(kReversedComma), icu::UnicodeString(u','));
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace

void SetCurrentCulture(const Culture& culture) {
  Current() = culture;
}
const Culture& CurrentCulture() {
  return Current();
}

std::string FormatGrouped(long long value, const Culture& culture) {
  return WithFormat(culture, -1, [&](const icu::DecimalFormat* format) {
    if (format != nullptr) {
      UErrorCode status = U_ZERO_ERROR;
      icu::UnicodeString text;
      format->format(static_cast<int64_t>(value), text, nullptr, status);
      if (U_SUCCESS(status)) return ToUtf8(text);
      log::Errorf("Number format: {} failed for culture '{}': {}", value, culture.Name(),
                  u_errorName(status));
    }
    return fmt::format("{}", value);
  });
}

std::string FormatFixed(double value, int decimals, const Culture& culture) {
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  return WithFormat(culture, decimals, [&](const icu::DecimalFormat* format) {
    if (format != nullptr) {
      UErrorCode status = U_ZERO_ERROR;
      icu::UnicodeString text;
      format->format(value, text, nullptr, status);
      if (U_SUCCESS(status)) return ToUtf8(text);
      log::Errorf("Number format: {} failed for culture '{}': {}", value, culture.Name(),
                  u_errorName(status));
    }
    return fmt::format("{:.{}f}", value, decimals);
  });
}

std::string TwoDigits(int value) {
  if (value < 0) return fmt::format("-{:02}", -static_cast<long long>(value));
  return fmt::format("{:02}", value);
}

std::string PlainNumber(float value) {
  return fmt::format("{}", value);
}

}  // namespace pc
