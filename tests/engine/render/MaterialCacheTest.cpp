/*
 * Checks that the cache hands out one shared material per look, a look being the kind, the name
 * and the colour taken together. Each test fills an empty cache of its own and compares the
 * returned pointers, so equal means the same object, not merely equal fields. The cache's size
 * then shows whether a repeated request added an entry.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MaterialCache.hpp"

namespace pc {
namespace {

// The two skins differ by at most 0.02 in a channel, so a cache that rounded colours could wrongly
// merge them.
const Color kCarSkin{0.85f, 0.66f, 0.5f, 1.f};
const Color kWalkingSkin{0.87f, 0.67f, 0.52f, 1.f};

TEST(MaterialCache, OneNameInTwoColoursIsTwoLooks) {
  MaterialCache cache;
  const MaterialPtr seated = cache.Get(MaterialKind::Lit, "officer-skin", kCarSkin);
  const MaterialPtr walking = cache.Get(MaterialKind::Lit, "officer-skin", kWalkingSkin);
  EXPECT_NE(seated, walking);
  EXPECT_EQ(seated->color, kCarSkin);
  EXPECT_EQ(walking->color, kWalkingSkin) << "the second colour asked for is the one given";
  EXPECT_EQ(seated->name, "lit:officer-skin");
  EXPECT_EQ(cache.size(), 2u);
}

TEST(MaterialCache, TheSameLookIsOneSharedMaterial) {
  MaterialCache cache;
  const MaterialPtr a = cache.Get(MaterialKind::Lit, "car-trim", {0.08f, 0.08f, 0.09f, 1.f});
  const MaterialPtr b = cache.Get(MaterialKind::Lit, "car-trim", {0.08f, 0.08f, 0.09f, 1.f});
  EXPECT_EQ(a, b) << "one material, so the renderers share one instanced draw";
  // NaN is unequal to itself under ==, so a key compared as floats would miss on the second
  // request and add another entry.
  const Color nan{std::nanf(""), 0.f, 0.f, 1.f};
  EXPECT_EQ(cache.Get(MaterialKind::Lit, "odd", nan), cache.Get(MaterialKind::Lit, "odd", nan))
      << "colours compare by their bits, a bad one included";
  EXPECT_EQ(cache.size(), 2u);
}

TEST(MaterialCache, KindsAreApartAndMadeAsTheirKindSays) {
  MaterialCache cache;
  const Color red{1.f, 0.1f, 0.08f, 1.f};
  const MaterialPtr lit = cache.Get(MaterialKind::Lit, "lamp-red", red);
  const MaterialPtr glow = cache.Get(MaterialKind::Glow, "lamp-red", red);
  const MaterialPtr glass = cache.Get(MaterialKind::Glass, "lamp-red", red);
  EXPECT_NE(lit, glow);
  EXPECT_NE(glow, glass);
  EXPECT_FALSE(lit->unlit);
  EXPECT_FALSE(lit->transparent);
  EXPECT_TRUE(glow->unlit);
  EXPECT_EQ(glow->emissive, red);
  EXPECT_EQ(glow->name, "glow:lamp-red");
  EXPECT_TRUE(glass->transparent);
  EXPECT_FALSE(glass->unlit);
}

}  // namespace
}  // namespace pc
