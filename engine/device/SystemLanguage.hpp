#pragma once
// The language the player's desktop is set to, as an ISO 639 code ("tr", "en").
// Read once at start to pick the game's culture and texts. Main thread.
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace pc {

class SystemLanguage {
 public:
  virtual ~SystemLanguage() = default;
  // Lower-case ISO 639 language code; never empty.
  virtual std::string IsoLanguage() const = 0;
};

// "tr_TR.UTF-8@euro" -> "tr", "en-GB" -> "en"; "" for "C", "POSIX" or anything that does
// not start with a two- or three-letter code.
std::string IsoLanguageFromLocaleName(std::string_view name);

// Looks up a variable; returns null when it is unset.
using EnvLookup = std::function<const char*(const char* name)>;
// The first usable language from LANGUAGE (a colon-separated list), LC_ALL, LC_MESSAGES,
// LANG, in that order; among the last three the first one set decides (LC_ALL=C gives "").
// "" when none is usable.
std::string IsoLanguageFromEnvironment(const EnvLookup& env);

// Reads the process environment, then ICU's default locale; "en" when neither says.
class LinuxSystemLanguage final : public SystemLanguage {
 public:
  std::string IsoLanguage() const override;
};

class FakeSystemLanguage final : public SystemLanguage {
 public:
  explicit FakeSystemLanguage(std::string language = "en") : language_(std::move(language)) {}
  void Set(std::string language) { language_ = std::move(language); }
  std::string IsoLanguage() const override { return language_; }

 private:
  std::string language_;
};

}  // namespace pc
