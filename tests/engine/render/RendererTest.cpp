// The renderer drawing small scenes off-screen; the checks read the pixels back.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/platform/Gl.hpp"
#include "tests/engine/platform/SystemLeaks.hpp"
#include "tests/engine/render/RenderFixture.hpp"

namespace pc {
namespace {

using test::ColorDistance;
using test::Describe;
using test::MeanColor;

// gtest builds a new fixture for every test, so this initializer runs again each time, in the
// constructor and therefore before SetUp.
struct RendererTest : test::RenderFixture {
  MaterialPtr red = MakeMaterial({0.9f, 0.1f, 0.1f, 1.f}, "red");
};

// Centre 20% of the image.
Color Centre(const Image& img) {
  return MeanColor(img, 0.4f, 0.4f, 0.6f, 0.6f);
}

TEST_F(RendererTest, ABoxLitByTheSunShowsInTheCentreAndTheSkyAroundIt) {
  AddCamera();
  AddSun();
  // The reference picture has the same camera and sun but no box, so any difference from the
  // second picture comes from the box alone.
  const Image empty = Draw();
  AddBox({0, 0, 5}, red, Vec3(2.f));
  const Image img = Draw();
  ASSERT_EQ(img.width, kWidth);
  ASSERT_EQ(img.height, kHeight);

  const Color centre = Centre(img);
  EXPECT_GT(ColorDistance(centre, Centre(empty)), 0.2f) << Describe(centre);
  EXPECT_GT(centre.r, centre.g + 0.3f) << "the box's red dominates: " << Describe(centre);
  EXPECT_GT(centre.r, centre.b + 0.3f) << Describe(centre);
  // Around it the sky: unchanged by the box, bluer up high than at the horizon.
  const Color topLeft = MeanColor(img, 0.f, 0.f, 0.1f, 0.1f);
  EXPECT_LT(ColorDistance(topLeft, MeanColor(empty, 0.f, 0.f, 0.1f, 0.1f)), 0.01f);
  EXPECT_GT(topLeft.b, topLeft.r + 0.1f) << Describe(topLeft);
  EXPECT_EQ(renderer->stats().cameras, 1);
  EXPECT_EQ(renderer->stats().drawCalls, 2) << "the sky and one box";
  // One triangle for the sky, and six faces of two triangles for the box. The stats cover the
  // latest frame only: adding the first picture's sky would give 3 draw calls and 14 triangles.
  EXPECT_EQ(renderer->stats().triangles, 1 + 12);
}

TEST_F(RendererTest, ACameraWithFarClipZeroDrawsNothingButTheSky) {
  Camera& cam = AddCamera();
  AddSun();
  const Image skyOnly = Draw();
  AddBox({0, 0, 5}, red, Vec3(2.f));
  // The far clip changes only after the reference was drawn with the default one. The
  // byte-for-byte comparison below thus also shows that the sky does not depend on it.
  cam.farClip = 0.f;
  const Image img = Draw();
  EXPECT_EQ(img.rgba, skyOnly.rgba) << "the box must not appear";
  EXPECT_EQ(renderer->stats().drawCalls, 1);
  const Color horizon = renderer->settings().sky.horizon;
  // A thin band, 2% of the height, around the middle row. A taller one would mix in colours from
  // above and below the horizon.
  const Color level = MeanColor(img, 0.4f, 0.49f, 0.6f, 0.51f);
  EXPECT_LT(ColorDistance(level, horizon), 0.03f)
      << "looking level the sky shows its horizon colour: " << Describe(level);
}

// Two colour-clearing cameras: A fills the screen with red, B the right half with blue.
struct DepthCase {
  const char* name;
  // The camera with the lower depth draws first. With A at 2 and B at 1, B paints the right half
  // blue, then A clears the whole screen, so both halves are expected red.
  int depthA, depthB;
  bool bEnabled;
  Color left, right;
};
// gtest finds this by argument-dependent lookup and prints the case's name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const DepthCase& c, std::ostream* os) {
  *os << c.name;
}

class CameraOrder : public test::RenderFixture, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(CameraOrder, CamerasDrawByDepthAndOnlyWhenEnabled) {
  const DepthCase& c = GetParam();
  Camera& a = AddCamera({0, 0, 0}, QuatIdentity(), "A");
  a.clear = CameraClear::Color;
  a.background = {1, 0, 0, 1};
  a.depth = c.depthA;
  Camera& b = AddCamera({0, 0, 0}, QuatIdentity(), "B");
  b.clear = CameraClear::Color;
  b.background = {0, 0, 1, 1};
  b.depth = c.depthB;
  b.viewport = {0.5f, 0.f, 0.5f, 1.f};
  b.SetEnabled(c.bEnabled);
  const Image img = Draw();
  // The samples stop at 0.45 and start again at 0.55, which keeps the seam between the viewports
  // at 0.5 out of both means.
  EXPECT_LT(ColorDistance(MeanColor(img, 0.f, 0.f, 0.45f, 1.f), c.left), 0.01f);
  EXPECT_LT(ColorDistance(MeanColor(img, 0.55f, 0.f, 1.f, 1.f), c.right), 0.01f);
}

// The lambda at the end turns each case's name into the test's suffix, so names must be unique and
// hold only characters gtest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(
    Depth, CameraOrder,
    ::testing::Values(
        DepthCase{"HigherDepthDrawsLaterOnTop", 0, 1, true, {1, 0, 0, 1}, {0, 0, 1, 1}},
        DepthCase{"LowerDepthIsCoveredByTheFullScreenOne", 2, 1, true, {1, 0, 0, 1}, {1, 0, 0, 1}},
        DepthCase{"NegativeDepthsOrderToo", -1, -5, true, {1, 0, 0, 1}, {1, 0, 0, 1}},
        DepthCase{"DisabledCameraDrawsNothing", 0, 1, false, {1, 0, 0, 1}, {1, 0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererTest, ADepthOnlyCameraDrawsOverWhatTheEarlierOneLeft) {
  Camera& back = AddCamera({0, 0, 0}, QuatIdentity(), "Back");
  back.clear = CameraClear::Color;
  back.background = {0, 1, 0, 1};
  // With nothing in its range this camera leaves just its green clear colour, so a box in the
  // picture can only come from Front.
  back.farClip = 0.f;
  Camera& front = AddCamera({0, 0, 0}, QuatIdentity(), "Front");
  front.clear = CameraClear::DepthOnly;
  // Back keeps the default depth; the test relies on that being below 1, so that Front comes
  // second.
  front.depth = 1;
  AddSun();
  AddBox({0, 0, 5}, red, Vec3(2.f));
  const Image img = Draw();
  // The corner is still green: a DepthOnly camera neither clears the colour nor paints a sky over
  // it.
  EXPECT_LT(ColorDistance(MeanColor(img, 0.f, 0.f, 0.1f, 0.1f), {0, 1, 0, 1}), 0.01f);
  EXPECT_GT(Centre(img).r, 0.4f);
}

TEST_F(RendererTest, WithNoCameraTheFrameIsBlackAndStillDrawn) {
  const Image img = Draw();
  EXPECT_LT(ColorDistance(Centre(img), {0, 0, 0, 1}), 0.01f);
  EXPECT_TRUE(renderer->hasFrame()) << "a menu without a 3D camera still shows its overlay";
}

TEST_F(RendererTest, ObjectsDrawOnlyWhileActiveAndEnabledAndStopWhenDestroyed) {
  AddCamera();
  AddSun();
  const Image sky = Draw();
  MeshRenderer& box = AddBox({0, 0, 5}, red, Vec3(2.f));
  SceneObject& o = box.object();
  // Every call draws a new frame, so the number and order of calls matter, most of all after
  // Destroy below.
  auto visible = [&] { return ColorDistance(Centre(Draw()), Centre(sky)) > 0.2f; };
  EXPECT_TRUE(visible());
  o.SetActive(false);
  EXPECT_FALSE(visible());
  o.SetActive(true);
  EXPECT_TRUE(visible());
  box.SetEnabled(false);
  EXPECT_FALSE(visible());
  box.SetEnabled(true);
  box.material.reset();
  EXPECT_FALSE(visible()) << "no material: nothing to draw, no crash";
  box.material = red;
  EXPECT_TRUE(visible());
  // The first frame after this still shows the box and the second does not. Once the first has
  // ended, box and o refer to a destroyed object and must not be used.
  engine.Destroy(&o);
  EXPECT_TRUE(visible()) << "destruction lands at the end of the frame";
  EXPECT_FALSE(visible());
}

TEST_F(RendererTest, ARendererInstalledLaterPicksUpWhatIsAlreadyEnabled) {
  AddCamera();
  AddSun();
  const Image sky = Draw();
  AddBox({0, 0, 5}, red, Vec3(2.f));
  // The box was enabled while the previous renderer was installed, so the new one has to find it
  // during Install. The assignment destroys the old renderer only after the new one has been
  // constructed.
  renderer = std::make_unique<Renderer>(*window, RendererConfig{.msaaSamples = 0});
  renderer->Install(engine);
  EXPECT_GT(ColorDistance(Centre(Draw()), Centre(sky)), 0.2f);
}

TEST_F(RendererTest, TwoThousandBoxesOfSixKindsTakeAFewInstancedDrawCalls) {
  AddCamera({0, 20, -30}, Euler(30, 0, 0)).farClip = 500.f;
  AddSun();
  const MeshPtr meshes[2] = {Primitives::Box(), Primitives::Sphere()};
  MaterialPtr mats[3] = {MakeMaterial({0.8f, 0.2f, 0.2f, 1}), MakeMaterial({0.2f, 0.8f, 0.2f, 1}),
                         MakeMaterial({0.2f, 0.2f, 0.8f, 1})};
  mats[2]->texture = std::make_shared<Texture>(textures::BuildingWindows());
  int64_t triangles = 0;
  for (int i = 0; i < 2000; ++i) {
    auto& o = engine.CreateObject("Box");
    // A grid of 50 columns and 40 rows, 1.5 apart: x runs from -37 to 36.5 and z from 0 to 58.5.
    o.SetPosition({(i % 50) * 1.5f - 37.f, 0.f, (i / 50) * 1.5f});
    // Two meshes times three materials: i = 0 to 5 already gives all six pairs, and the pattern
    // then repeats. The colour passed below varies from object to object and must not split a
    // batch.
    const MeshPtr& mesh = meshes[i % 2];
    o.Add<MeshRenderer>(mesh, mats[(i / 2) % 3],
                        Color{(i % 7) / 7.f, (i % 11) / 11.f, (i % 13) / 13.f, 1.f});
    triangles += static_cast<int64_t>(mesh->data().triangleCount());
  }
  Draw();
  const RenderStats& s = renderer->stats();
  EXPECT_LE(s.drawCalls, 10);
  EXPECT_EQ(s.drawCalls, 1 + 6) << "the sky and one call per mesh and material";
  // Each box is either drawn or culled, and the sky counts as neither.
  EXPECT_EQ(s.instances + s.culled, 2000);
  EXPECT_GT(s.instances, 1500) << "most of the grid is in view";
  // The sum covers all 2000 boxes, so it is an upper bound once some are culled; the extra 1 is
  // the sky's triangle.
  EXPECT_LE(s.triangles, triangles + 1);
}

TEST_F(RendererTest, InstancesOutsideTheViewAreCulled) {
  AddCamera();
  for (int i = 0; i < 10; ++i) AddBox({0, 0, -5.f - i}, red);  // behind the camera
  AddBox({0, 0, 5}, red);
  Draw();
  EXPECT_EQ(renderer->stats().instances, 1);
  EXPECT_EQ(renderer->stats().culled, 10);
}

TEST_F(RendererTest, APropFartherThanItsDrawDistanceIsLeftOut) {
  AddCamera();
  AddBox({0, 0, 5}, red).drawDistance = 10.f;   // near: drawn
  AddBox({0, 0, 40}, red).drawDistance = 30.f;  // 40 m off: left out
  AddBox({0, 0, 60}, red);                      // no limit: drawn as far as the camera sees
  Draw();
  EXPECT_EQ(renderer->stats().instances, 2);
  // A box beyond its draw distance is counted as culled, just like one outside the view.
  EXPECT_EQ(renderer->stats().culled, 1);
}

TEST_F(RendererTest, OverlaysDrawAfterTheScenesAndShowInTheCapture) {
  AddCamera();
  std::vector<std::pair<int, int>> sizes;
  const int id = renderer->AddOverlay([&](int w, int h) {
    sizes.emplace_back(w, h);
    glEnable(GL_SCISSOR_TEST);
    // GL puts the scissor origin at the bottom left, while Image::At counts rows from the top.
    // Starting at h - 20 therefore covers image rows 0 to 19, where the pixel (5, 5) is read.
    glScissor(0, h - 20, 20, 20);  // top-left corner
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Left enabled, the scissor test would clip whatever is drawn afterwards to this small square.
    glDisable(GL_SCISSOR_TEST);
  });
  const Image img = Draw();
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{kWidth, kHeight}}));
  EXPECT_LT(ColorDistance(img.At(5, 5), {0, 1, 0, 1}), 0.01f);
  EXPECT_GT(ColorDistance(img.At(kWidth - 5, kHeight - 5), {0, 1, 0, 1}), 0.3f);
  renderer->RemoveOverlay(id);
  EXPECT_GT(ColorDistance(Draw().At(5, 5), {0, 1, 0, 1}), 0.3f);
  // Still one entry: the overlay ran once for the first frame and not at all after its removal.
  EXPECT_EQ(sizes.size(), 1u);
}

TEST_F(RendererTest, TheFrameFollowsTheWindowSize) {
  AddCamera();
  Draw();
  window->Resize(200, 100);
  const Image img = Draw();
  EXPECT_EQ(img.width, 200);
  EXPECT_EQ(img.height, 100);
  Inspection info;
  renderer->Inspect(info);
  EXPECT_EQ(std::get<int64_t>(*info.Find("width")), 200);
  // Only the sky is drawn, as the scene has a camera and no objects.
  EXPECT_EQ(std::get<int64_t>(*info.Find("drawCalls")), 1);
}

TEST_F(RendererTest, TheStormSkyIsDarkerThanTheClearOne) {
  AddCamera({0, 0, 0}, Euler(-60, 0, 0));  // looking up
  renderer->settings().sky = SkyMaterial::Preset("clear");
  const Color clear = Centre(Draw());
  renderer->settings().sky = SkyMaterial::Preset("storm");
  const Color storm = Centre(Draw());
  EXPECT_LT(storm.r + storm.g + storm.b, clear.r + clear.g + clear.b - 0.5f);
  // The capture starts after the two presets above, so the single line belongs to the "sunset"
  // lookup, which falls back to the clear sky's top colour.
  LogCapture logs;
  EXPECT_EQ(SkyMaterial::Preset("sunset").top, SkyMaterial::Clear().top);
  EXPECT_EQ(logs.lines().size(), 1u);
}

}  // namespace
}  // namespace pc
