#include "engine/device/SystemLanguage.hpp"

#include <unicode/locid.h>

#include <cstdlib>

namespace pc {
namespace {
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string IsoLanguageFromLocaleName(std::string_view name) {
  const std::string_view code = name.substr(0, name.find_first_of("_-.@"));
  if (code.size() < 2 || code.size() > 3) return {};
  std::string out;
  for (char c : code) {
    if (!IsAsciiLetter(c)) return {};
    out.push_back(ToLower(c));
  }
  return out;
}

std::string IsoLanguageFromEnvironment(const EnvLookup& env) {
  if (const char* list = env("LANGUAGE")) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      std::string lang = IsoLanguageFromLocaleName(rest.substr(0, colon));
      if (!lang.empty()) return lang;
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = env(name);
    if (value == nullptr || *value == '\0') continue;
    // As in the C library, the first of these that is set decides, even when it is "C".
    return IsoLanguageFromLocaleName(value);
  }
  return {};
}

std::string LinuxSystemLanguage::IsoLanguage() const {
  std::string lang = IsoLanguageFromEnvironment([](const char* n) { return std::getenv(n); });
  if (lang.empty()) lang = IsoLanguageFromLocaleName(icu::Locale::getDefault().getName());
  return lang.empty() ? "en" : lang;
}

}  // namespace pc
