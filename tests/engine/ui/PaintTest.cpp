/*
 * Checks what the UI would draw, and in which order, without a graphics device: UiRenderer walks
 * the canvases and sends its draw calls to a painter that just records them. The recorder is not
 * cleared by Paint, so a test that paints twice empties calls in between. The last test builds the
 * font atlas directly and looks for the letters the texts need.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <imgui.h>

#include "engine/ui/Text.hpp"
#include "engine/ui/UiFont.hpp"
#include "engine/ui/UiRenderer.hpp"
#include "tests/engine/ui/UiTestScene.hpp"

namespace pc {
namespace {

using test::UiTest;

// Writes down what would be drawn.
struct RecordingPainter final : UiPainter {
  // One draw call in the order received; size is filled in for labels and stays 0 for the rest.
  struct Call {
    std::string what;
    UiBox box;
    Color color;
    float size = 0.f;
  };
  std::vector<Call> calls;
  void FillRect(const UiBox& b, const Color& c) override { calls.push_back({"rect", b, c}); }
  // The texture number goes into the text, so a picture can be told from a plain rect; the two
  // Vec2 arguments are not recorded.
  void Picture(const UiBox& b, uint32_t t, Vec2, Vec2, const Color& c) override {
    calls.push_back({"picture " + std::to_string(t), b, c});
  }
  void Label(const UiBox& b, std::string_view text, float size, TextAlign, bool,
             const Color& c) override {
    calls.push_back({"label " + std::string(text), b, c, size});
  }
  std::vector<std::string> What() const {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.what);
    return out;
  }
};

TEST_F(UiTest, WidgetsPaintInHierarchyOrderCanvasByCanvas) {
  SceneObject& panel = Box("Panel", Vec2(960.f, 540.f), Vec2(800.f, 600.f));
  SceneObject& title = engine.CreateObject("Title", &panel);
  title.Add<UiRect>().Stretch();
  title.Add<Text>("Devriye");
  SceneObject& icon = Box("Icon", Vec2(100.f, 100.f), Vec2(64.f, 64.f));
  icon.Get<UiImage>()->texture = 42;
  SceneObject& topObject = engine.CreateObject("Top");
  topObject.Add<Canvas>().sortOrder = 5;
  Box("Fade", Vec2(960.f, 540.f), Vec2(1920.f, 1080.f), &topObject);
  // Drawn first despite coming last in the hierarchy: a lower sort order.
  SceneObject& bottomObject = engine.CreateObject("Bottom");
  bottomObject.Add<Canvas>().sortOrder = -5;
  Box("Sky", Vec2(960.f, 540.f), Vec2(1920.f, 1080.f), &bottomObject);

  UiRenderer ui(*events);
  RecordingPainter p;
  ui.Paint(p);
  // In order: Sky at -5, then Panel, its title and Icon on the fixture's canvas, then Fade at 5.
  // An image without a texture comes out as a rect.
  EXPECT_EQ(p.What(),
            (std::vector<std::string>{"rect", "rect", "label Devriye", "picture 42", "rect"}));
  // The title goes with its parent, so two entries vanish, not one.
  panel.SetActive(false);
  p.calls.clear();
  ui.Paint(p);
  EXPECT_EQ(p.What(), (std::vector<std::string>{"rect", "picture 42", "rect"}));
}

TEST_F(UiTest, FillAmountCutsTheBarAndTextScalesWithTheCanvas) {
  // Two thirds of the 1920 by 1080 canvas, the factor s below.
  screen.size = {1280.f, 720.f};
  SceneObject& bar = Box("Fuel", Vec2(300.f, 300.f), Vec2(400.f, 40.f));
  auto& image = *bar.Get<UiImage>();
  image.fillMethod = FillMethod::Horizontal;
  image.SetFillAmount(0.25f);
  SceneObject& label = engine.CreateObject("Label", &bar);
  label.Add<UiRect>().Stretch();
  auto& text = label.Add<Text>("Yakıt", 30.f);
  text.outline.enabled = true;
  text.shadow.enabled = true;

  UiRenderer ui(*events);
  RecordingPainter p;
  ui.Paint(p);
  ASSERT_EQ(p.calls.size(), 1u + 1u + 8u + 1u) << "bar, shadow, eight outline copies, the text";
  const float s = 2.f / 3.f;
  // 400 units become 266.7 px on screen, and a quarter of that is filled: about 66.7 px.
  EXPECT_NEAR(p.calls[0].box.size().x, 400.f * s * 0.25f, 1e-3f);
  EXPECT_NEAR(p.calls.back().size, 30.f * s, 1e-4f);
  // The text itself comes after its shadow and outline copies, so the last call carries its own
  // colour, not theirs.
  EXPECT_EQ(p.calls.back().color, (Color{1.f, 1.f, 1.f, 1.f}));
  image.SetFillAmount(0.f);
  p.calls.clear();
  ui.Paint(p);
  EXPECT_EQ(p.calls.size(), 10u) << "an empty bar draws nothing";
}

TEST(UiFontTest, TheFontCoversTurkishLettersAndTypographicQuotes) {
  ImFontAtlas atlas;
  ImFont* font = AddUiFont(atlas, 20.f);
  ASSERT_NE(font, nullptr);
  // Glyphs can be looked up only after the atlas is built.
  ASSERT_TRUE(atlas.Build());
  const char32_t wanted[] = {U'ç',      U'ğ',      U'ı',      U'İ',      U'ö',     U'ş',
                             U'ü',      U'Ç',      U'Ğ',      U'Ö',      U'Ş',     U'Ü',
                             U'\u2019', U'\u201C', U'\u201D', U'\u20BA', U'\u2026'};
  // The plain FindGlyph would return the fallback glyph for a missing letter and so hide the gap;
  // this variant returns null.
  for (char32_t c : wanted)
    EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
        << "U+" << std::hex << static_cast<int>(c);
}

}  // namespace
}  // namespace pc
