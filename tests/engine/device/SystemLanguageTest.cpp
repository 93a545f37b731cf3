#include "engine/device/SystemLanguage.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace pc {
namespace {

TEST(SystemLanguage, LocaleNamesGiveTheirLanguageCode) {
  struct Case {
    const char* name;
    const char* iso;
  };
  const Case cases[] = {{"tr_TR.UTF-8", "tr"}, {"en_US", "en"},     {"de", "de"},
                        {"pt-BR", "pt"},       {"sr_RS@latin", "sr"}, {"fil_PH", "fil"},
                        {"TR_tr", "tr"},       {"C", ""},           {"C.UTF-8", ""},
                        {"POSIX", ""},         {"", ""},            {"e1_XX", ""}};
  for (const Case& c : cases) EXPECT_EQ(IsoLanguageFromLocaleName(c.name), c.iso) << c.name;
}

TEST(SystemLanguage, EnvironmentIsReadInPriorityOrder) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    const char* iso;
  };
  const Case cases[] = {
      {{}, ""},
      {{{"LANG", "tr_TR.UTF-8"}}, "tr"},
      {{{"LANG", "tr_TR.UTF-8"}, {"LC_MESSAGES", "de_DE"}}, "de"},
      {{{"LANG", "tr_TR.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LC_ALL", "fr_FR"}}, "fr"},
      {{{"LANG", "tr_TR"}, {"LC_ALL", "fr_FR"}, {"LANGUAGE", "es:en"}}, "es"},
      {{{"LANG", "tr_TR"}, {"LANGUAGE", ":C:it_IT"}}, "it"},
      {{{"LANG", "tr_TR"}, {"LANGUAGE", ""}}, "tr"},
      {{{"LANG", "tr_TR"}, {"LC_ALL", ""}}, "tr"},  // set but empty counts as unset
      {{{"LANG", "tr_TR"}, {"LC_ALL", "C"}}, ""},   // C locale: nothing to say
  };
  for (const Case& c : cases) {
    const std::string iso = IsoLanguageFromEnvironment([&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(iso, c.iso) << testing::PrintToString(c.env);
  }
}

TEST(SystemLanguage, LinuxServiceAlwaysNamesALanguage) {
  const std::string iso = LinuxSystemLanguage().IsoLanguage();
  EXPECT_GE(iso.size(), 2u);
  EXPECT_LE(iso.size(), 3u);
}

TEST(SystemLanguage, FakeReportsWhatItIsSetTo) {
  FakeSystemLanguage fake;
  EXPECT_EQ(fake.IsoLanguage(), "en");
  fake.Set("tr");
  EXPECT_EQ(fake.IsoLanguage(), "tr");
}

}  // namespace
}  // namespace pc
