#pragma once
// The language the player's desktop is set to: an ISO 639 code ("tr", "en") and the whole
// locale in ICU's form ("tr_TR", "zh_Hant_TW"), whose script and region tell apart what
// the language alone does not (simplified and traditional Chinese), and the locale its
// numbers are written in ("de_CH": 1’250’000), which a desktop may set apart from the
// language. Read once at start to pick the game's culture and texts. Main thread.
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Format.hpp"

namespace pc {

class SystemLanguage {
 public:
  virtual ~SystemLanguage() = default;
  // Lower-case ISO 639 language code; never empty.
  virtual std::string IsoLanguage() const = 0;
  // "language[_Script][_REGION]" (ICU's form), starting with IsoLanguage(); never empty.
  virtual std::string LocaleName() const = 0;
  // The whole locale numbers are written in, in the same form; never empty. The texts'
  // locale unless the device sets the numbers' apart.
  virtual std::string NumbersLocale() const { return LocaleName(); }
};

// The culture the game formats numbers in on this device: its numbers' whole locale, region
// included (Swiss German groups with ’, German with .).
inline Culture DeviceCulture(const SystemLanguage& language) {
  return Culture(language.NumbersLocale());
}

// "tr_TR.UTF-8@euro" -> "tr", "en-GB" -> "en"; "" for "C", "POSIX" or anything that does
// not start with a two- or three-letter code.
std::string IsoLanguageFromLocaleName(std::string_view name);

// A locale name or language tag in ICU's form: "tr-TR" and "tr_TR.UTF-8@euro" -> "tr_TR",
// "zh-hant-tw" -> "zh_Hant_TW", "es_419" -> "es_419", "en" -> "en". The language is two or
// three letters, then an optional four-letter script and an optional region (two letters
// or three digits); the cases are put right. "" when it does not start with a language
// ("C", "POSIX", ""). Lenient (the default): what follows the region (a variant, a
// ".charset", an "@modifier") is dropped; strict: anything after the parts above makes it
// unusable ("").
std::string LocaleFromName(std::string_view name, bool strict = false);

// Looks up a variable; returns null when it is unset.
using EnvLookup = std::function<const char*(const char* name)>;
// The first usable language from LANGUAGE (a colon-separated list), LC_ALL, LC_MESSAGES,
// LANG, in that order; among the last three the first one set decides (LC_ALL=C gives "").
// "" when none is usable.
std::string IsoLanguageFromEnvironment(const EnvLookup& env);
// The locale (LocaleFromName) chosen by the same rule as IsoLanguageFromEnvironment.
std::string LocaleFromEnvironment(const EnvLookup& env);
// The locale numbers are written in, by the C library's rule for LC_NUMERIC: the first of
// LC_ALL, LC_NUMERIC, LANG that is set decides (LANGUAGE names the texts' languages only,
// often without a region). "" when it names none ("C", unset).
std::string NumbersLocaleFromEnvironment(const EnvLookup& env);

// Reads the process environment, then ICU's default locale; "en" when neither says. The
// numbers' locale is LC_NUMERIC's (NumbersLocaleFromEnvironment), else the texts'.
class LinuxSystemLanguage final : public SystemLanguage {
 public:
  std::string IsoLanguage() const override;
  std::string LocaleName() const override;
  std::string NumbersLocale() const override;
};

// Reports the locale it is set to; "en" until set. Its numbers follow that locale unless
// SetNumbers gave them one of their own.
class FakeSystemLanguage final : public SystemLanguage {
 public:
  FakeSystemLanguage() = default;
  // `locale` as for Set; an unusable one keeps "en".
  explicit FakeSystemLanguage(std::string_view locale) { Set(locale); }
  // A language code or a whole locale ("tr", "tr-TR", "zh_Hant_TW"), read strictly by
  // LocaleFromName. False, and nothing changes, when it is not one.
  // Numbers then follow it again.
  bool Set(std::string_view locale);
  // The numbers' locale alone, read as Set reads; false, and nothing changes, when it is
  // not one.
  bool SetNumbers(std::string_view locale);
  std::string IsoLanguage() const override;
  std::string LocaleName() const override { return locale_; }
  std::string NumbersLocale() const override {
    return numbersLocale_.empty() ? locale_ : numbersLocale_;
  }

 private:
  std::string locale_ = "en";
  std::string numbersLocale_;  // "" while the numbers follow locale_
};

}  // namespace pc
