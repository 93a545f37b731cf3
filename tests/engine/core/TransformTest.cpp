// World transforms are kept between reads: every change of an object's local values or
// parent must reach what its descendants report, however the change is made.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc {
namespace {

// The world matrix composed from the local values alone, level by level.
Mat4 Reference(const SceneObject& o) {
  const Mat4 m = glm::translate(Mat4(1.f), o.localPosition()) * glm::mat4_cast(o.localRotation()) *
                 glm::scale(Mat4(1.f), o.localScale());
  return o.parent() ? Reference(*o.parent()) * m : m;
}

void ExpectCurrent(const SceneObject& o) {
  const Mat4 want = Reference(o);
  const Mat4 got = o.localToWorld();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      EXPECT_NEAR(got[c][r], want[c][r], 1e-4f) << "column " << c << " row " << r;
  EXPECT_NEAR(glm::length(o.position() - Vec3(want[3])), 0.f, 1e-4f);
  Quat q = o.localRotation();
  for (const SceneObject* a = o.parent(); a; a = a->parent()) q = a->localRotation() * q;
  EXPECT_NEAR(glm::length(o.forward() - q * Forward()), 0.f, 1e-4f);
}

struct Edit {
  const char* name;
  std::function<void(Engine&, SceneObject& grand, SceneObject& parent, SceneObject& child)> apply;
};

class KeptWorldValues : public ::testing::TestWithParam<Edit> {};

TEST_P(KeptWorldValues, ADescendantReportsTheChangeOfAnAncestor) {
  Engine engine;
  SceneObject& grand = engine.CreateObject("Grand");
  SceneObject& parent = engine.CreateObject("Parent", &grand);
  SceneObject& child = engine.CreateObject("Child", &parent);
  grand.SetLocalPosition({1.f, 2.f, 3.f});
  grand.SetLocalRotation(Euler(0.f, 30.f, 0.f));
  parent.SetLocalPosition({0.f, 1.f, 2.f});
  parent.SetLocalScale({2.f, 2.f, 2.f});
  child.SetLocalPosition({1.f, 0.f, 0.f});
  child.SetLocalRotation(Euler(10.f, 0.f, 0.f));
  ExpectCurrent(child);  // read once: the world values are now kept

  GetParam().apply(engine, grand, parent, child);
  SCOPED_TRACE(GetParam().name);
  ExpectCurrent(child);
  ExpectCurrent(parent);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, KeptWorldValues,
    ::testing::Values(
        Edit{"GrandLocalPosition",
             [](Engine&, SceneObject& g, SceneObject&, SceneObject&) {
               g.SetLocalPosition({5.f, 0.f, 0.f});
             }},
        Edit{"GrandLocalRotation",
             [](Engine&, SceneObject& g, SceneObject&, SceneObject&) {
               g.SetLocalRotation(Euler(0.f, -80.f, 20.f));
             }},
        Edit{"ParentLocalScale",
             [](Engine&, SceneObject&, SceneObject& p, SceneObject&) {
               p.SetLocalScale({1.f, 3.f, 0.5f});
             }},
        Edit{"ParentWorldPosition",
             [](Engine&, SceneObject&, SceneObject& p, SceneObject&) {
               p.SetPosition({-4.f, 1.f, 9.f});
             }},
        Edit{"ParentWorldRotation", [](Engine&, SceneObject&, SceneObject& p,
                                       SceneObject&) { p.SetRotation(Euler(0.f, 0.f, 45.f)); }},
        Edit{"ChildMovedToTheGrand",
             [](Engine&, SceneObject& g, SceneObject&, SceneObject& c) { c.SetParent(&g, false); }},
        Edit{"ChildMadeARoot", [](Engine&, SceneObject&, SceneObject&,
                                  SceneObject& c) { c.SetParent(nullptr, false); }},
        Edit{"ParentMovedOutKeepingItsPose",
             [](Engine& e, SceneObject&, SceneObject& p, SceneObject&) {
               p.SetParent(&e.CreateObject("Other"), true);
             }},
        Edit{"GrandMovedAfterAnUntouchedRead",
             [](Engine&, SceneObject& g, SceneObject& p, SceneObject&) {
               (void)p.position();
               g.SetLocalPosition({0.f, -3.f, 0.f});
               g.SetLocalPosition({0.f, -6.f, 0.f});  // a second change while already stale
             }}),
    [](const ::testing::TestParamInfo<Edit>& i) { return std::string(i.param.name); });

TEST(KeptWorldValuesOfCopies, ACopyPlacedUnderAParentReportsItsPlaceThere) {
  Engine engine;
  SceneObject& holder = engine.CreateObject("Holder");
  holder.SetPosition({10.f, 0.f, 0.f});
  holder.SetRotation(Euler(0.f, 90.f, 0.f));
  // The template's build reads world values while the copy is still a root elsewhere.
  const ObjectTemplate t{"Copy", [](SceneObject& root) {
                           SceneObject& spot = root.scene()->CreateObject("Spot", &root);
                           spot.SetLocalPosition({0.f, 0.f, 2.f});
                           (void)spot.position();
                         }};
  SceneObject& copy = engine.Instantiate(t, {1.f, 0.f, 0.f}, QuatIdentity(), &holder);
  EXPECT_NEAR(glm::length(copy.position() - Vec3(1.f, 0.f, 0.f)), 0.f, 1e-4f);
  ExpectCurrent(*copy.FindChild("Spot"));
}

}  // namespace
}  // namespace pc
