// The links file: every link must be an http(s) address; anything else is logged by key and
// left out, so that nothing but a web page is ever opened.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "game/core/Links.hpp"

namespace pc {
namespace {

using nlohmann::json;

TEST(LinksTest, TheShippedLinksAreAllThere) {
  for (LinkSetting s :
       {LinkSetting::StorePage, LinkSetting::PrivacyPolicy, LinkSetting::DeveloperPage,
        LinkSetting::SocialAccount, LinkSetting::RatingTask})
    EXPECT_EQ(LinkAddress(s).rfind("https://", 0), 0u);
}

TEST(LinksTest, ALinkOfTheWrongTypeOrSchemeIsLoggedAndLeftOut) {
  const json doc = {{"storePage", 5},
                    {"privacyPolicy", "javascript:alert(1)"},
                    {"developerPage", "https://example.org/" + std::string(3000, 'a')},
                    {"socialAccount", "https://example.org/social"}};
  LogCapture log;
  const auto links = LinksFromJson(doc, "settings/links.json");
  EXPECT_EQ(links[0], "");
  EXPECT_EQ(links[1], "");
  EXPECT_EQ(links[2], "");
  EXPECT_EQ(links[3], "https://example.org/social");
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_NE(log.lines()[0].text.find("settings/links.json: 'storePage'"), std::string::npos)
      << log.lines()[0].text;
  LogCapture again;
  EXPECT_EQ(LinksFromJson(json::array(), "settings/links.json")[0], "");
  EXPECT_EQ(again.lines().size(), 1u);
}

}  // namespace
}  // namespace pc
