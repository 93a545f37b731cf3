/*
 * Turns environment variables into a language code or a locale in ICU's form. ChosenLocaleName
 * picks a raw name, and IsoLanguageFromLocaleName or LocaleFromName parses it, giving an empty
 * string for a name without a language. LinuxSystemLanguage chains the fallbacks: numbers fall
 * back to the texts' locale, that to ICU's default, and that to "en". FakeSystemLanguage uses the
 * same parser in strict mode.
 */
#include "engine/device/SystemLanguage.hpp"

#include <unicode/locid.h>

#include <cstdlib>

namespace pc {
namespace {
// Explicit ASCII ranges keep the result independent of the C locale, which isalpha would consult.
bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}
char ToLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char ToUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool AllOf(std::string_view s, bool (*pred)(char)) {
  for (char c : s)
    if (!pred(c)) return false;
  // An empty part fails, so a missing piece does not pass as letters or digits.
  return !s.empty();
}

// The value the C library would take the messages' language from: the first usable
// entry of LANGUAGE, else the first of LC_ALL, LC_MESSAGES, LANG that is set (even "C").
// `usable` tells whether a name gives a language.
template <class Usable>
std::string ChosenLocaleName(const EnvLookup& env, Usable usable) {
  if (const char* list = env("LANGUAGE")) {
    std::string_view rest(list);
    // With "C:de_DE:en", "C" is not usable and is cut off with its colon, then "de_DE" is
    // returned. Empty entries are skipped in the same way.
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::string_view one = rest.substr(0, colon);
      if (usable(one)) return std::string(one);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = env(name);
    // A variable set to the empty string counts as unset, so the next one is tried.
    if (value == nullptr || *value == '\0') continue;
    // As in the C library, the first of these that is set decides, even when it is "C".
    return value;
  }
  return {};
}

}  // namespace

std::string IsoLanguageFromLocaleName(std::string_view name) {
  // "C.UTF-8" is cut to "C", which is too short, and "POSIX" is too long, so both give "".
  const std::string_view code = name.substr(0, name.find_first_of("_-.@"));
  if (code.size() < 2 || code.size() > 3) return {};
  std::string out;
  for (char c : code) {
    if (!IsAsciiLetter(c)) return {};
    out.push_back(ToLower(c));
  }
  return out;
}

std::string LocaleFromName(std::string_view name, bool strict) {
  const std::size_t cut = name.find_first_of(".@");
  if (strict && cut != std::string_view::npos) return {};
  std::string_view rest = name.substr(0, cut);
  // Takes the next piece and moves rest past its separator: "zh-hant-tw" gives "zh", "hant", "tw",
  // then empty pieces from there on.
  auto next = [&rest]() {
    const std::size_t sep = rest.find_first_of("_-");
    const std::string_view part = rest.substr(0, sep);
    rest = sep == std::string_view::npos ? std::string_view{} : rest.substr(sep + 1);
    return part;
  };
  const std::string_view language = next();
  if (language.size() < 2 || language.size() > 3 || !AllOf(language, IsAsciiLetter)) return {};
  std::string out;
  for (char c : language) out.push_back(ToLower(c));
  std::string_view part = next();
  // When the second piece is no script it stays in part and is tried as a region: in "zh_TW", "TW"
  // fails here and matches below.
  if (part.size() == 4 && AllOf(part, IsAsciiLetter)) {
    out.push_back('_');
    out.push_back(ToUpper(part[0]));
    for (char c : part.substr(1)) out.push_back(ToLower(c));
    part = next();
  }
  if ((part.size() == 2 && AllOf(part, IsAsciiLetter)) ||
      (part.size() == 3 && AllOf(part, IsAsciiDigit))) {
    out.push_back('_');
    for (char c : part) out.push_back(ToUpper(c));
    part = next();
  }
  const std::string_view whole = name.substr(0, cut);
  // "tr_" leaves part and rest as empty as "tr" does, so only the text itself shows the stray
  // separator. back() is valid because a language of at least two letters was found.
  const bool trailingSeparator = whole.back() == '_' || whole.back() == '-';
  if (strict && (!part.empty() || !rest.empty() || trailingSeparator)) return {};
  return out;
}

std::string IsoLanguageFromEnvironment(const EnvLookup& env) {
  // The chosen name is parsed again because names from LC_ALL, LC_MESSAGES and LANG come back
  // without the usable test; LC_ALL=C therefore ends as "" here.
  return IsoLanguageFromLocaleName(ChosenLocaleName(
      env, [](std::string_view n) { return !IsoLanguageFromLocaleName(n).empty(); }));
}

std::string LocaleFromEnvironment(const EnvLookup& env) {
  return LocaleFromName(
      ChosenLocaleName(env, [](std::string_view n) { return !LocaleFromName(n).empty(); }));
}

std::string NumbersLocaleFromEnvironment(const EnvLookup& env) {
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = env(name);
    if (value == nullptr || *value == '\0') continue;
    return LocaleFromName(value);  // the first set decides, even "C"
  }
  return {};
}

std::string LinuxSystemLanguage::NumbersLocale() const {
  std::string locale = NumbersLocaleFromEnvironment([](const char* n) { return std::getenv(n); });
  // LC_NUMERIC=C also gives "", so numbers then follow the texts' locale.
  return locale.empty() ? LocaleName() : locale;
}

std::string LinuxSystemLanguage::LocaleName() const {
  std::string locale = LocaleFromEnvironment([](const char* n) { return std::getenv(n); });
  if (locale.empty()) {
    // ICU's default ("en_US_POSIX" under the C locale) without its variant.
    const icu::Locale& d = icu::Locale::getDefault();
    std::string name = d.getLanguage();
    // Empty parts are left out so that no doubled separator arises: "de" with country "CH" and no
    // script gives "de_CH".
    if (*d.getScript() != '\0') name = name + "_" + d.getScript();
    if (*d.getCountry() != '\0') name = name + "_" + d.getCountry();
    locale = LocaleFromName(name);
  }
  return locale.empty() ? "en" : locale;
}

std::string LinuxSystemLanguage::IsoLanguage() const {
  return IsoLanguageFromLocaleName(LocaleName());
}

bool FakeSystemLanguage::Set(std::string_view locale) {
  std::string parsed = LocaleFromName(locale, /*strict=*/true);
  if (parsed.empty()) return false;
  locale_ = std::move(parsed);
  // Cleared only after a successful parse, so a rejected locale leaves both values as they were.
  numbersLocale_.clear();
  return true;
}

bool FakeSystemLanguage::SetNumbers(std::string_view locale) {
  std::string parsed = LocaleFromName(locale, /*strict=*/true);
  if (parsed.empty()) return false;
  numbersLocale_ = std::move(parsed);
  return true;
}

std::string FakeSystemLanguage::IsoLanguage() const {
  return IsoLanguageFromLocaleName(locale_);
}

}  // namespace pc
