// The notice banner shows a text for its time in real seconds, a paused game included,
// and a new notice replaces the shown one.
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/ScreenNotice.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiRect.hpp"

namespace pc {
namespace {

TEST(NoticeBannerTest, ANoticeShowsForItsRealTimeThenHides) {
  Engine engine;
  SceneObject& banner = engine.CreateObject("Notice");
  SceneObject& label = engine.CreateObject("Text", &banner);
  label.Add<UiRect>();
  Text& text = label.Add<Text>("");
  NoticeBanner& n = banner.Add<NoticeBanner>();
  n.text = &text;
  banner.SetActive(false);
  engine.RunFrames(2, 0.02);

  engine.time().timeScale = 0.f;  // paused: the notice still goes away in time
  n.Show("This link is not set up in this copy of the game.", 1.0);
  EXPECT_TRUE(banner.activeSelf());
  EXPECT_EQ(text.text(), "This link is not set up in this copy of the game.");
  engine.RunFrames(40, 0.02);
  EXPECT_TRUE(banner.activeSelf());
  n.Show("The link could not be opened.", 1.0);  // replaces it, with a fresh second
  engine.RunFrames(40, 0.02);
  EXPECT_EQ(text.text(), "The link could not be opened.");
  EXPECT_TRUE(banner.activeSelf());
  engine.RunFrames(15, 0.02);
  EXPECT_FALSE(banner.activeSelf());
  EXPECT_EQ(n.shown(), "");
}

}  // namespace
}  // namespace pc
