// A link button that cannot open its link says so on screen, not only in the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/device/LinkOpener.hpp"
#include "engine/ui/ScreenNotice.hpp"
#include "game/core/Links.hpp"

namespace pc {
namespace {

struct Notices final : ScreenNotice {
  std::vector<std::string> shown;
  void Show(std::string_view text, double) override { shown.emplace_back(text); }
};

struct RefusingOpener final : LinkOpener {
  bool Open(std::string_view) override { return false; }  // no browser could be started
};

TEST(LinkNoticeTest, ALinkThatCannotBeOpenedIsToldOnScreen) {
  Engine engine;
  Notices notices;
  engine.SetService<ScreenNotice>(&notices);
  EXPECT_FALSE(OpenLinkSetting(engine, LinkSetting::StorePage)) << "no opener at all";
  RefusingOpener refusing;
  engine.SetService<LinkOpener>(&refusing);
  EXPECT_FALSE(OpenLinkSetting(engine, LinkSetting::PrivacyPolicy));
  EXPECT_EQ(notices.shown, (std::vector<std::string>{"Links cannot be opened here.",
                                                     "The link could not be opened."}));

  FakeLinkOpener opening;
  engine.SetService<LinkOpener>(&opening);
  EXPECT_TRUE(OpenLinkSetting(engine, LinkSetting::StorePage));
  EXPECT_EQ(notices.shown.size(), 2u) << "an opened link needs no notice";
}

}  // namespace
}  // namespace pc
