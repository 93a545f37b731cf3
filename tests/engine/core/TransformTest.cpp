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

// A grandparent turned and moved, a parent moved and scaled, a child turned.
struct Family {
  Engine engine;
  SceneObject& grand = engine.CreateObject("Grand");
  SceneObject& parent = engine.CreateObject("Parent", &grand);
  SceneObject& child = engine.CreateObject("Child", &parent);
  Family() {
    grand.SetLocalPosition({1.f, 2.f, 3.f});
    grand.SetLocalRotation(Euler(0.f, 30.f, 0.f));
    parent.SetLocalPosition({0.f, 1.f, 2.f});
    parent.SetLocalScale({2.f, 2.f, 2.f});
    child.SetLocalPosition({1.f, 0.f, 0.f});
    child.SetLocalRotation(Euler(10.f, 0.f, 0.f));
  }
  void Apply(const Edit& e) { e.apply(engine, grand, parent, child); }
};

class KeptWorldValues : public ::testing::TestWithParam<Edit> {};

TEST_P(KeptWorldValues, ADescendantReportsTheChangeOfAnAncestor) {
  Family f;
  ExpectCurrent(f.child);  // read once: the world values are now kept

  f.Apply(GetParam());
  SCOPED_TRACE(GetParam().name);
  ExpectCurrent(f.child);
  ExpectCurrent(f.parent);
}

// World writes go through the parent's kept inverse: after any change above the child,
// a world position and rotation written land where they were asked to, and the parent's
// own inverse maps them back onto the child's local values.
TEST_P(KeptWorldValues, AWorldWriteAfterTheChangeOfAnAncestorLandsWhereAsked) {
  Family f;
  f.child.SetPositionAndRotation({4.f, 0.f, -1.f}, Euler(0.f, 70.f, 0.f));  // inverse kept
  (void)f.parent.InverseTransformPoint(Vec3(0.f));
  ExpectCurrent(f.child);

  f.Apply(GetParam());
  SCOPED_TRACE(GetParam().name);
  const Vec3 target(-7.f, 2.5f, 11.f);
  const Quat turn = Euler(5.f, -120.f, 3.f);
  f.child.SetPosition(target);
  EXPECT_NEAR(glm::length(f.child.position() - target), 0.f, 1e-4f);
  f.child.SetRotation(turn);
  EXPECT_NEAR(Angle(f.child.rotation(), turn), 0.f, 0.05f);
  f.child.SetPositionAndRotation(-target, Euler(0.f, 15.f, 0.f));
  EXPECT_NEAR(glm::length(f.child.position() + target), 0.f, 1e-4f);
  EXPECT_NEAR(Angle(f.child.rotation(), Euler(0.f, 15.f, 0.f)), 0.f, 0.05f);
  ExpectCurrent(f.child);
  if (SceneObject* p = f.child.parent()) {
    EXPECT_NEAR(glm::length(p->InverseTransformPoint(f.child.position()) - f.child.localPosition()),
                0.f, 1e-4f);
  }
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
             }},
        Edit{"GrandMovedAfterTheChildsWorldWrite",
             [](Engine&, SceneObject& g, SceneObject&, SceneObject& c) {
               c.SetPositionAndRotation({2.f, 2.f, 2.f}, Euler(0.f, -30.f, 0.f));
               g.SetLocalRotation(Euler(0.f, 95.f, 0.f));
             }},
        Edit{"ParentMovedAfterTheChildsWorldWrite",
             [](Engine&, SceneObject&, SceneObject& p, SceneObject& c) {
               c.SetPosition({0.f, 0.f, 9.f});
               p.SetPosition({3.f, -1.f, 0.f});
             }},
        Edit{"AncestorsBroughtToRest",  // the world at the origin, unturned, unscaled
             [](Engine&, SceneObject& g, SceneObject& p, SceneObject&) {
               g.SetLocalPosition(Vec3(0.f));
               g.SetLocalRotation(QuatIdentity());
               p.SetLocalPosition(Vec3(0.f));
               p.SetLocalScale(Vec3(1.f));
             }},
        Edit{"ChildMovedToTheGrandThenTheGrandMoved",
             [](Engine&, SceneObject& g, SceneObject&, SceneObject& c) {
               c.SetParent(&g, false);
               (void)c.position();
               g.SetLocalPosition({-2.f, 0.f, 5.f});
             }},
        Edit{"ParentReadAloneThenTheGrandMoved",
             [](Engine&, SceneObject& g, SceneObject& p, SceneObject& c) {
               c.SetLocalPosition({0.f, 3.f, 0.f});  // the child stale, the parent kept
               (void)p.rotation();
               g.SetLocalPosition({6.f, 0.f, 0.f});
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

// An object at rest at the origin hands its children's world values through unchanged;
// once it moves, they go through its matrix again, and back at rest they are plain again.
TEST(KeptWorldValuesAtRest, AChildOfAnObjectAtRestFollowsItOnceItMoves) {
  Engine engine;
  SceneObject& holder = engine.CreateObject("Holder");
  SceneObject& child = engine.CreateObject("Child", &holder);
  const Vec3 p(3.f, 0.5f, -8.f);
  child.SetPositionAndRotation(p, Euler(0.f, 40.f, 0.f));
  EXPECT_EQ(child.localPosition(), p);
  EXPECT_EQ(child.position(), p);

  holder.SetPosition({10.f, 0.f, 0.f});
  holder.SetRotation(Euler(0.f, 90.f, 0.f));
  EXPECT_NEAR(glm::length(child.position() - (Vec3(10.f, 0.f, 0.f) + Euler(0.f, 90.f, 0.f) * p)),
              0.f, 1e-4f);
  ExpectCurrent(child);
  child.SetPositionAndRotation(p, Euler(0.f, 40.f, 0.f));
  EXPECT_NEAR(glm::length(child.position() - p), 0.f, 1e-4f);
  EXPECT_NEAR(Angle(child.rotation(), Euler(0.f, 40.f, 0.f)), 0.f, 0.05f);
  ExpectCurrent(child);

  holder.SetPositionAndRotation(Vec3(0.f), QuatIdentity());
  child.SetPosition(p);
  EXPECT_NEAR(glm::length(child.localPosition() - p), 0.f, 1e-5f);
  ExpectCurrent(child);
}

// A child taken out of a parent that is then destroyed keeps its pose; its world values
// and writes go by its new parent, not by anything kept from the old one.
TEST(KeptWorldValuesOfOrphans, AChildRescuedFromADestroyedParentGoesByItsNewParent) {
  Engine engine;
  SceneObject& doomed = engine.CreateObject("Doomed");
  doomed.SetPositionAndRotation({5.f, 0.f, 5.f}, Euler(0.f, 45.f, 0.f));
  SceneObject& child = engine.CreateObject("Child", &doomed);
  child.SetPosition({6.f, 1.f, 6.f});  // the doomed parent's inverse kept
  SceneObject& other = engine.CreateObject("Other");
  other.SetPositionAndRotation({-3.f, 0.f, 2.f}, Euler(0.f, -60.f, 0.f));
  SceneObject& sibling = engine.CreateObject("Sibling", &doomed);
  const Ref<SceneObject> siblingRef(&sibling);

  child.SetParent(&other, true);
  engine.Destroy(&doomed);
  engine.Frame(0.02);
  ASSERT_FALSE(siblingRef.alive());
  EXPECT_EQ(child.parent(), &other);
  EXPECT_NEAR(glm::length(child.position() - Vec3(6.f, 1.f, 6.f)), 0.f, 1e-4f);
  ExpectCurrent(child);

  child.SetPosition({0.f, 2.f, 0.f});
  EXPECT_NEAR(glm::length(child.position() - Vec3(0.f, 2.f, 0.f)), 0.f, 1e-4f);
  other.SetPosition({1.f, 0.f, 1.f});
  ExpectCurrent(child);
  EXPECT_NEAR(glm::length(child.position() - Vec3(4.f, 2.f, -1.f)), 0.f, 1e-4f);
}

}  // namespace
}  // namespace pc
