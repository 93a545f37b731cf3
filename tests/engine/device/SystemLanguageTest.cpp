/*
 * Tests how locale names and environment variables become a language code, a locale and a number
 * format. The parsing functions take a name or a lookup function, so the tables feed them made-up
 * environments and leave the process's own untouched. Texts and numbers follow different
 * variables, and the last tests show both meeting in the device culture that formats grouped
 * numbers. The fake stands in for the system there and accepts only strictly formed locales.
 */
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
  // The code is what stands before the first separator, in lower case. C and POSIX name no
  // language and give an empty string, as does a code with a digit in it, such as e1.
  const Case cases[] = {{"tr_TR.UTF-8", "tr"}, {"en_US", "en"},   {"de", "de"},    {"pt-BR", "pt"},
                        {"sr_RS@latin", "sr"}, {"fil_PH", "fil"}, {"TR_tr", "tr"}, {"C", ""},
                        {"C.UTF-8", ""},       {"POSIX", ""},     {"", ""},        {"e1_XX", ""}};
  for (const Case& c : cases) EXPECT_EQ(IsoLanguageFromLocaleName(c.name), c.iso) << c.name;
}

TEST(SystemLanguage, EnvironmentIsReadInPriorityOrder) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    const char* iso;
  };
  // LANGUAGE comes before LC_ALL, then LC_MESSAGES, then LANG. LANGUAGE is a list split at colons:
  // in ":C:it_IT" the empty entry and C are passed over and it_IT gives "it". LC_ALL set to C ends
  // the search instead, so LANG is not used.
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
    // Null means unset, as with getenv, while a variable set to nothing returns an empty string,
    // so the function under test sees both cases. The pointer refers into c.env, which outlives
    // the call.
    const std::string iso = IsoLanguageFromEnvironment([&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(iso, c.iso) << testing::PrintToString(c.env);
  }
}

TEST(SystemLanguage, LocaleNamesAndTagsGiveTheLocaleInIcuForm) {
  struct Case {
    const char* name;
    const char* lenient;
    const char* strict;
  };
  // The lenient form keeps language, script and region and drops what follows; the strict form
  // refuses a name with anything left over. So "tr-" is "tr" leniently but empty strictly. Letter
  // case is mended in both: zh-hant-tw becomes zh_Hant_TW.
  const Case cases[] = {
      {"tr-TR", "tr_TR", "tr_TR"},
      {"tr_TR.UTF-8", "tr_TR", ""},  // a charset is no part of a tag
      {"de_DE.UTF-8@euro", "de_DE", ""},
      {"sr_RS@latin", "sr_RS", ""},
      {"TR_tr", "tr_TR", "tr_TR"},  // the cases are put right
      {"zh-hant-tw", "zh_Hant_TW", "zh_Hant_TW"},
      {"zh_Hans", "zh_Hans", "zh_Hans"},
      {"es-419", "es_419", "es_419"},
      {"en", "en", "en"},
      {"fil_PH", "fil_PH", "fil_PH"},
      {"en_US_POSIX", "en_US", ""},  // a variant
      {"tr-TR-x", "tr_TR", ""},
      {"tr-", "tr", ""},
      {"C", "", ""},
      {"POSIX", "", ""},
      {"C.UTF-8", "", ""},
      {"", "", ""},
      {"e1_XX", "", ""},
      {"english", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocaleFromName(c.name), c.lenient) << c.name;
    EXPECT_EQ(LocaleFromName(c.name, /*strict=*/true), c.strict) << c.name << " (strict)";
  }
}

TEST(SystemLanguage, EnvironmentLocaleFollowsTheLanguagesRule) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    const char* locale;
  };
  // The first usable list entry is taken whole: ":C:pt_BR:en" gives pt_BR with its region, and en
  // is not reached.
  const Case cases[] = {
      {{}, ""},
      {{{"LANG", "tr_TR.UTF-8"}}, "tr_TR"},
      {{{"LANG", "tr_TR.UTF-8"}, {"LC_MESSAGES", "de_AT"}}, "de_AT"},
      {{{"LANG", "tr_TR"}, {"LANGUAGE", ":C:pt_BR:en"}}, "pt_BR"},
      {{{"LANG", "tr_TR"}, {"LC_ALL", "C"}}, ""},
  };
  for (const Case& c : cases) {
    const std::string locale = LocaleFromEnvironment([&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(locale, c.locale) << testing::PrintToString(c.env);
  }
}

TEST(SystemLanguage, NumbersFollowLcNumericNotTheLanguageList) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    const char* locale;
  };
  // Here the order is LC_ALL, LC_NUMERIC, LANG; LANGUAGE and LC_MESSAGES have no say. With
  // LC_NUMERIC set to C the answer is empty, although LANG names de_CH.
  const Case cases[] = {
      {{}, ""},
      {{{"LANG", "de_CH.UTF-8"}}, "de_CH"},
      // A desktop's language list often names the language alone: the numbers keep the region.
      {{{"LANG", "de_CH.UTF-8"}, {"LANGUAGE", "de"}}, "de_CH"},
      {{{"LANG", "en_US.UTF-8"}, {"LC_NUMERIC", "fr_FR.UTF-8"}}, "fr_FR"},
      {{{"LANG", "en_US"}, {"LC_NUMERIC", "fr_FR"}, {"LC_ALL", "tr_TR.UTF-8"}}, "tr_TR"},
      {{{"LANG", "de_CH"}, {"LC_MESSAGES", "en_US"}}, "de_CH"},  // texts' locale only
      {{{"LANG", "de_CH"}, {"LC_NUMERIC", ""}}, "de_CH"},        // set but empty counts as unset
      {{{"LANG", "de_CH"}, {"LC_NUMERIC", "C"}}, ""},            // C: the texts' locale decides
  };
  for (const Case& c : cases) {
    const std::string locale = NumbersLocaleFromEnvironment([&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(locale, c.locale) << testing::PrintToString(c.env);
  }
}

// The parsing functions may answer with an empty string, but the service may not: whatever the
// environment holds, callers get a code of two or three letters.
TEST(SystemLanguage, LinuxServiceAlwaysNamesALanguage) {
  const LinuxSystemLanguage real;
  const std::string iso = real.IsoLanguage();
  EXPECT_GE(iso.size(), 2u);
  EXPECT_LE(iso.size(), 3u);
  EXPECT_EQ(real.LocaleName().substr(0, iso.size()), iso) << "the locale starts with its language";
}

TEST(SystemLanguage, FakeReportsWhatItIsSetTo) {
  FakeSystemLanguage fake;
  EXPECT_EQ(fake.IsoLanguage(), "en");
  fake.Set("tr");
  EXPECT_EQ(fake.IsoLanguage(), "tr");
  EXPECT_TRUE(fake.Set("zh-Hant-TW"));
  EXPECT_EQ(fake.IsoLanguage(), "zh");
  EXPECT_EQ(fake.LocaleName(), "zh_Hant_TW");
  // Set() follows the strict rule, so a charset suffix that the lenient parser would drop is
  // refused here, with false as the answer.
  EXPECT_FALSE(fake.Set("Turkish"));
  EXPECT_FALSE(fake.Set("tr_TR.UTF-8"));
  EXPECT_EQ(fake.LocaleName(), "zh_Hant_TW") << "a refused locale changes nothing";
  // A constructor has no result to refuse with, so a bad name leaves the default "en" in place.
  EXPECT_EQ(FakeSystemLanguage("bad name").LocaleName(), "en");
}

TEST(SystemLanguage, TheDeviceCultureIsItsLocale) {
  FakeSystemLanguage fake("tr-TR");
  EXPECT_EQ(DeviceCulture(fake), Culture("tr_TR"));
  EXPECT_EQ(FormatGrouped(12500, DeviceCulture(fake)), "12.500");
  // The culture is worked out anew from the fake at each call, so the same number switches from a
  // dot to a comma after this.
  fake.Set("en-US");
  EXPECT_EQ(FormatGrouped(12500, DeviceCulture(fake)), "12,500");
}

TEST(SystemLanguage, TheDeviceCultureIsTheNumbersWholeLocale) {
  struct Case {
    const char* locale;
    const char* coins;
  };
  // German appears twice with different separators, so the language alone cannot decide the
  // format. The escapes are a right single quotation mark for Switzerland and a narrow no-break
  // space for France.
  const Case cases[] = {{"en-US", "1,250,000"},
                        {"de-DE", "1.250.000"},
                        {"de-CH", "1\u2019250\u2019000"},
                        {"fr-FR", "1\u202f250\u202f000"},
                        {"tr-TR", "1.250.000"}};
  for (const Case& c : cases) {
    FakeSystemLanguage fake(c.locale);
    EXPECT_EQ(FormatGrouped(1250000, DeviceCulture(fake)), c.coins) << c.locale;
  }
  // Numbers set apart from the texts: an English desktop writing Swiss numbers.
  FakeSystemLanguage fake("en-US");
  EXPECT_TRUE(fake.SetNumbers("de-CH"));
  EXPECT_EQ(fake.IsoLanguage(), "en");
  EXPECT_EQ(fake.NumbersLocale(), "de_CH");
  EXPECT_EQ(DeviceCulture(fake), Culture("de_CH"));
  EXPECT_FALSE(fake.SetNumbers("Swiss"));
  EXPECT_EQ(fake.NumbersLocale(), "de_CH") << "a refused locale changes nothing";
  // Set() replaces a numbers locale chosen earlier, so a test that wants the two to differ must
  // call SetNumbers() after Set().
  fake.Set("tr");
  EXPECT_EQ(fake.NumbersLocale(), "tr") << "a new language takes the numbers with it";
}

}  // namespace
}  // namespace pc
