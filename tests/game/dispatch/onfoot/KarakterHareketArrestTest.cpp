// The arrest after a ram: its timing, the reward credited and saved at once, the count-up,
// the removal, the missing references, and the reward's bounds over many suspects.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/nav/NavAgent.hpp"
#include "engine/store/SqliteStore.hpp"
#include "tests/game/dispatch/onfoot/OnFootTestWorld.hpp"
#include "tests/support/TempRoot.hpp"

namespace pc {
namespace {

using test::kFramesPerSecond;
using test::LinesWith;
using test::OnFootWorld;

// Follows a suspect from the hit to its removal and checks when each step of the arrest happens.
// The main test keeps its balance in a SQLite file, so that a second handle can confirm the save,
// while the other tests use the fixture's memory store. It records one snapshot per frame and
// afterwards searches that record for the first frame of each event. The remaining tests clear the
// arrest references before the hit, and draw thousands of rewards to check their range and spread.
struct TempFile {
  std::filesystem::path dir =
      pc::test::TempRoot() /
      ("pc-onfoot-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  TempFile() {
    // Clears what an aborted run may have left, since an old balance in the file would carry over
    // into this test.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~TempFile() { std::filesystem::remove_all(dir); }
  std::filesystem::path file() const { return dir / "save.db"; }
};

// What the player sees in one frame after the hit.
struct Snapshot {
  int32_t coin = 0;
  bool labelShown = false;
  std::string labelText;
  bool alive = false;
  bool arrestClip = false, reverseClip = false;
};

struct ArrestWorld : OnFootWorld {
  TempFile temp;
  // Declared after `temp` and so destroyed before it: the database is closed by the time its
  // directory is removed.
  std::unique_ptr<SqliteStore> saved = SqliteStore::Open(temp.file());
  ArrestWorld() { engine.SetStore(saved.get()); }
  // The engine belongs to the base and outlives `saved`, so it is pointed back at the base's store
  // before `saved` goes.
  ~ArrestWorld() override { engine.SetStore(&store); }
};

TEST_F(ArrestWorld, ARamTurnsTheSuspectIntoARagdollAndArrestsItOnceWithTheRewardSavedAtOnce) {
  // A balance other than zero tells adding from overwriting: a reward of 500 must give 750, not
  // 500.
  saved->SetInt("coin", 250);
  KarakterHareket& k = Suspect({0.f, 0.f, 0.f});
  Ref<SceneObject> suspect = &k.object();
  SceneObject* marker = k.target.get();
  Step(10);
  Car({0.f, 1.f, 4.f}, {0.f, 0.f, -8.f});

  // Stops on the very frame of the contact, because the checks below depend on the switch coming
  // exactly one frame later.
  for (int f = 0; f < 100 && !logs.Contains("NPC Ragdoll aktif ediliyor..."); ++f) Step(1);
  ASSERT_TRUE(logs.Contains("NPC Ragdoll aktif ediliyor..."));
  EXPECT_EQ(LinesWith(logs, "NPC'ye çarpıldı, Ragdoll açılacak: "), LinesWith(logs, "NPC Ragdoll"));
  EXPECT_FALSE(k.isRagdoll()) << "switched one frame after the contact";
  EXPECT_TRUE(marker->activeSelf());

  Step(1);
  ASSERT_TRUE(k.isRagdoll());
  EXPECT_TRUE(k.birKere());
  EXPECT_FALSE(marker->activeSelf()) << "the marker goes when the arrest starts";
  EXPECT_FALSE(k.object().Get<Animator>()->enabled());
  EXPECT_FALSE(k.object().Get<NavAgent>()->enabled());
  for (const Ref<Rigidbody>& b : k.ragdollRigidbodies()) EXPECT_FALSE(b->isKinematic());

  // Frame i of `shots` is i + 1 frames after the ragdoll came on.
  std::vector<Snapshot> shots;
  // Nine seconds, 450 frames, reach past the removal at 8 s.
  for (int i = 0; i < 9 * kFramesPerSecond; ++i) {
    Step(1);
    Snapshot s;
    s.alive = static_cast<bool>(suspect);
    s.coin = saved->GetInt("coin");
    s.labelShown = label->object().activeSelf();
    s.labelText = label->text();
    s.arrestClip = notice->IsPlaying("tutuklandi");
    s.reverseClip = notice->IsPlaying("tutuklandiTers");
    shots.push_back(s);
    // This is frame 151 after the ragdoll, the latest at which the tolerance below still accepts
    // the credit, so the new balance is already there to compare.
    if (i == 3 * kFramesPerSecond) {
      // Saved at once: another handle on the same file sees the new balance.
      auto reopened = SqliteStore::Open(temp.file());
      EXPECT_EQ(reopened->GetInt("coin"), s.coin);
    }
  }
  // Gives the frame number counted from 1, or -1 if no snapshot matches, which then fails the
  // range checks below.
  const auto first = [&](auto pred) {
    for (std::size_t i = 0; i < shots.size(); ++i)
      if (pred(shots[i])) return static_cast<int>(i + 1);
    return -1;
  };
  const int credited = first([](const Snapshot& s) { return s.coin != 250; });
  EXPECT_NEAR(credited, 3 * kFramesPerSecond, 1) << "3 s after the ragdoll";
  const int32_t reward = shots.back().coin - 250;
  EXPECT_GE(reward, 500);
  EXPECT_LE(reward, 1300);
  for (const Snapshot& s : shots)
    ASSERT_TRUE(s.coin == 250 || s.coin == 250 + reward) << "credited once, whatever the contacts";
  EXPECT_EQ(first([](const Snapshot& s) { return s.arrestClip; }), credited);
  ASSERT_EQ(audio->Events(AudioEventKind::Play, "arrest").size(), 1u);

  // The count-up: from the reward's frame, rising over 2 s to exactly the reward.
  EXPECT_EQ(first([](const Snapshot& s) { return s.labelShown; }), credited);
  int previous = -1;
  // Frame numbers count from 1, hence the index i - 1. `previous` starts at -1 so that a first
  // label of "0" passes.
  for (int i = credited; i < credited + 2 * kFramesPerSecond; ++i) {
    const int shown = std::stoi(shots[static_cast<std::size_t>(i - 1)].labelText);
    EXPECT_GE(shown, previous) << "frame " << i;
    previous = shown;
  }
  const int exact = first([&](const Snapshot& s) { return s.labelText == std::to_string(reward); });
  // The reward's own frame is the first of the 100 in the count-up, so the exact value is due 99
  // frames after it.
  EXPECT_NEAR(exact - credited, 2 * kFramesPerSecond - 1, 1);
  // The label is hidden before the arrest too; without the balance condition this would find frame
  // 1.
  const int hidden = first([&](const Snapshot& s) { return s.coin != 250 && !s.labelShown; });
  EXPECT_NEAR(hidden - exact, 2 * kFramesPerSecond, 3) << "held for 2 s";

  EXPECT_NEAR(first([](const Snapshot& s) { return s.reverseClip; }), 6 * kFramesPerSecond, 2);
  const int gone = first([](const Snapshot& s) { return !s.alive; });
  // Game-time waits end on the first frame at or past their time: a frame late at most.
  EXPECT_NEAR(gone, 8 * kFramesPerSecond, 3) << "removed 8 s after the ragdoll";
  EXPECT_LT(hidden, gone) << "the count-up and its hold end first";
  EXPECT_EQ(saved->GetInt("coin"), 250 + reward);
}

TEST_F(OnFootWorld, MissingArrestReferencesSkipTheirStepAndTheRewardStillComes) {
  struct Case {
    const char* what;
    void (*clear)(KarakterHareket&);
  };
  const Case cases[] = {
      {"marker", [](KarakterHareket& k) { k.target.reset(); }},
      {"notice", [](KarakterHareket& k) { k.tutuklandi.reset(); }},
      {"sound", [](KarakterHareket& k) { k.tutuklanmaSes.reset(); }},
      {"label", [](KarakterHareket& k) { k.kazanilanParaText.reset(); }},
      {"everything",
       [](KarakterHareket& k) {
         k.target.reset();
         k.tutuklandi.reset();
         k.tutuklanmaSes.reset();
         k.kazanilanParaText.reset();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset each round, so that the balance can be compared with this one suspect's reward.
    store.SetInt("coin", 0);
    KarakterHareket& k = Suspect({0.f, 0.f, 0.f});
    Ref<SceneObject> suspect = &k.object();
    c.clear(k);
    // Read after the clearing: with its reference gone, the label must stay hidden instead of
    // counting up.
    const bool withLabel = static_cast<bool>(k.kazanilanParaText);
    Step(10);
    k.EnableRagdoll({0.f, 1.f, 0.2f}, {0.f, 0.f, -10.f});
    // At 4 s the reward is in and the label still shows, since count-up and hold run from 3 s to
    // about 7 s. The further 4.5 s pass the removal at 8 s.
    Seconds(4.f);
    const int32_t reward = k.reward();
    EXPECT_EQ(store.GetInt("coin"), reward);
    EXPECT_GE(reward, 500);
    EXPECT_EQ(label->object().activeSelf(), withLabel);
    Seconds(4.5f);
    EXPECT_FALSE(suspect);
    EXPECT_FALSE(label->object().activeSelf());
  }
}

TEST_F(OnFootWorld, RewardsSpanFiveHundredToThirteenHundredEvenly) {
  // Bodiless suspects: no push, but the arrest and its reward follow all the same.
  constexpr int kSuspects = 5000;
  std::vector<KarakterHareket*> all;
  for (int i = 0; i < kSuspects; ++i)
    all.push_back(
        &Suspect({0.f, 0.f, 0.f}, nullptr, {.ragdoll = false, .agent = false, .animator = false}));
  Step(1);
  for (KarakterHareket* k : all) k->EnableRagdoll({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
  Seconds(3.1f);

  std::vector<int32_t> rewards;
  for (KarakterHareket* k : all) rewards.push_back(k->reward());
  // The total must match the sum of all rewards, so no credit is lost when thousands fall due
  // together.
  EXPECT_EQ(store.GetInt("coin"), std::accumulate(rewards.begin(), rewards.end(), 0));
  // A given value is missed by all 5000 draws with a chance of (800/801)^5000, about 0.2 %, so
  // both ends can be expected to turn up.
  EXPECT_EQ(*std::min_element(rewards.begin(), rewards.end()), 500);
  EXPECT_EQ(*std::max_element(rewards.begin(), rewards.end()), 1300) << "the top end is reached";
  // Eight bins of 100 values: each expects 5000 * 100 / 801 = 624 draws (sd about 24).
  std::map<int, int> bins;
  // 1300 is left out because (1300 - 500) / 100 = 8 would open a ninth bin, while 1299 still falls
  // in bin 7.
  for (int32_t r : rewards)
    if (r < 1300) ++bins[(r - 500) / 100];
  ASSERT_EQ(bins.size(), 8u);
  for (const auto& [bin, n] : bins) EXPECT_NEAR(n, 624, 100) << "bin " << bin;
  const double mean = std::accumulate(rewards.begin(), rewards.end(), 0.0) / kSuspects;
  // One draw has a standard deviation of about 231, so the mean of 5000 has about 3.3; the
  // tolerance of 15 is more than four times that.
  EXPECT_NEAR(mean, 900.0, 15.0);
}

}  // namespace
}  // namespace pc
