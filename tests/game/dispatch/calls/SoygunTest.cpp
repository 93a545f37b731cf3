#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/PersistentStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Keys.hpp"
#include "game/dispatch/calls/DispatchMessages.hpp"
#include "game/dispatch/calls/Soygun.hpp"

namespace pc {
namespace {

constexpr double kDt = 0.02;

// Stands in for the suspect components of the templates: which template it came from,
// and that its own steps ran.
struct SuspectMark : Component {
  PC_COMPONENT(SuspectMark)
  SuspectMark(int tur, int index) : tur(tur), index(index) {}
  int tur;
  int index;
  bool created = false;
  void OnCreate() override { created = true; }
};

SuspectTemplate MakeTemplate(int tur, int index) {
  SuspectTemplate t;
  t.object = ObjectTemplate{"Suspect" + std::to_string(tur) + "_" + std::to_string(index),
                            [tur, index](SceneObject& root) { root.Add<SuspectMark>(tur, index); }};
  t.position = {10.f * static_cast<float>(tur), 0.f, static_cast<float>(index)};
  t.rotation = Euler(0.f, 30.f * static_cast<float>(index), 0.f);
  return t;
}

// The open-world part of a gameplay scene: the generator on its own object with an audio
// source, the prompt, the banner with its text, and template lists of the given sizes.
class CallScene {
 public:
  explicit CallScene(uint64_t seed, int mode = keys::kModeOpenWorld,
                     std::array<int, 4> templates = {2, 3, 3, 2}, int sounds = 3,
                     AudioBackend backend = AudioBackend::Silent)
      : engine(EngineConfig{seed}) {
    engine.SetStore(&store);
    store.SetInt(keys::kStartGO, mode);
    audio = AudioSystem::Install(engine, backend);
    prompt = &engine.CreateObject("IhbarMenu");
    banner = &engine.CreateObject("IhbarBanner");
    text = &engine.CreateObject("Text", banner).Add<Text>();
    banner->SetActive(false);

    host = &engine.CreateObject("Soygun");
    host->SetActive(false);  // fields are set before its creation step, as a scene file does
    source = &host->Add<AudioSource>();
    source->playOnAwake = false;
    soygun = &host->Add<Soygun>();
    soygun->hedefObje = prompt;
    soygun->ekObje = banner;
    soygun->polisIhbarText = text;
    std::array<std::vector<SuspectTemplate>*, 4> lists = {
        &soygun->rastgeleKamyonlar, &soygun->rastgeleErkekYayalar, &soygun->rastgeleKadinYayalar,
        &soygun->rastgeleArabalar};
    for (int tur = 0; tur < 4; ++tur)
      for (int i = 0; i < templates[static_cast<std::size_t>(tur)]; ++i)
        lists[static_cast<std::size_t>(tur)]->push_back(MakeTemplate(tur, i));
    for (int i = 0; i < sounds; ++i)
      soygun->sesler.push_back(ClipLibrary::Get(i % 2 ? "radio" : "siren2"));
  }
  ~CallScene() { audio.reset(); }

  void Start() { host->SetActive(true); }
  bool PromptShown() const { return prompt->activeSelf(); }
  bool BannerShown() const { return banner->activeSelf(); }
  double Now() { return engine.time().time; }

  // Steps frames until the prompt shows; the game time it showed, or -1 after `limit` s.
  double RunUntilPrompt(double limit) {
    const double end = Now() + limit;
    while (Now() < end) {
      engine.Frame(kDt);
      if (PromptShown()) return Now();
    }
    return -1.0;
  }

  std::vector<SuspectMark*> Suspects() { return engine.FindAll<SuspectMark>(); }

  Engine engine;
  MemoryStore store;
  std::unique_ptr<AudioSystem> audio;
  SceneObject* prompt = nullptr;
  SceneObject* banner = nullptr;
  Text* text = nullptr;
  SceneObject* host = nullptr;
  AudioSource* source = nullptr;
  Soygun* soygun = nullptr;
};

// A frame lands a timed wait at most one frame late.
constexpr double kLate = kDt + 1e-6;

TEST(SoygunTest, OnlyOpenWorldModeRaisesCalls) {
  for (int mode : {0, 2, 3, 4}) {
    SCOPED_TRACE(mode);
    CallScene s(7, mode);
    s.Start();
    EXPECT_TRUE(s.PromptShown()) << "outside open-world mode the scene's prompt is left alone";
    s.prompt->SetActive(false);
    EXPECT_LT(s.RunUntilPrompt(700.0), 0.0) << "no call in 700 s";
    EXPECT_EQ(s.soygun->pendingCalls(), 0);
  }
  CallScene open(7);
  open.Start();
  EXPECT_FALSE(open.PromptShown()) << "hidden at creation";
  EXPECT_GT(open.RunUntilPrompt(31.0), 0.0);
}

// Each occasion of the timing table, over many seeds: never early, never late, and the
// delays spread over the whole range (a wrong bound or a fixed delay shows).
TEST(SoygunTest, EachOccasionDelaysThePromptWithinItsRange) {
  struct Occasion {
    const char* name;  // the handler answering the first prompt; empty: scene start
    double min, max;
    int seeds;
  };
  const Occasion table[] = {
      {"", 15.0, 30.0, 200},
      {"Kabulet", 20.0, 45.0, 120},
      {"TekrarMenuGoster", 20.0, 45.0, 120},
      {"Reddet", 300.0, 600.0, 40},
  };
  for (const Occasion& o : table) {
    SCOPED_TRACE(*o.name ? o.name : "scene start");
    double lo = 1e9, hi = -1.0;
    for (int seed = 1; seed <= o.seeds; ++seed) {
      CallScene s(static_cast<uint64_t>(seed));
      s.Start();
      double from = 0.0;
      if (*o.name) {
        ASSERT_GT(s.RunUntilPrompt(31.0), 0.0);
        from = s.Now();
        ASSERT_TRUE(s.soygun->Invoke(o.name));
        ASSERT_FALSE(s.PromptShown()) << "answering hides the prompt";
      }
      const double shown = s.RunUntilPrompt(o.max + 1.0);
      ASSERT_GT(shown, 0.0) << "seed " << seed;
      const double delay = shown - from;
      EXPECT_GE(delay, o.min) << "seed " << seed;
      EXPECT_LE(delay, o.max + kLate) << "seed " << seed;
      lo = std::min(lo, delay);
      hi = std::max(hi, delay);
    }
    const double spread = o.max - o.min;
    EXPECT_LT(lo, o.min + 0.1 * spread);
    EXPECT_GT(hi, o.max - 0.1 * spread);
  }
}

TEST(SoygunTest, BannerHidesAfterTwelveSecondsAlwaysBeforeTheNextPrompt) {
  for (int seed = 1; seed <= 30; ++seed) {
    CallScene s(static_cast<uint64_t>(seed));
    s.Start();
    ASSERT_GT(s.RunUntilPrompt(31.0), 0.0);
    const double accepted = s.Now();
    s.soygun->Kabulet();
    EXPECT_TRUE(s.BannerShown());
    double hidden = -1.0;
    while (s.Now() < accepted + 50.0 && !s.PromptShown()) {
      s.engine.Frame(kDt);
      if (hidden < 0.0 && !s.BannerShown()) hidden = s.Now();
    }
    ASSERT_TRUE(s.PromptShown()) << "seed " << seed;
    ASSERT_GT(hidden, 0.0) << "seed " << seed << ": banner still up at the next prompt";
    EXPECT_NEAR(hidden - accepted, 12.0, kLate);
  }
}

// Every answer starts one delay of its own and none is cancelled, so each extra
// TekrarMenuGoster brings one more prompt.
TEST(SoygunTest, ExtraTekrarMenuGosterAddsOneMorePendingCall) {
  CallScene s(11);
  s.Start();
  ASSERT_GT(s.RunUntilPrompt(31.0), 0.0);
  EXPECT_EQ(s.soygun->pendingCalls(), 0);
  s.soygun->TekrarMenuGoster();
  s.soygun->TekrarMenuGoster();
  s.soygun->Reddet();
  EXPECT_EQ(s.soygun->pendingCalls(), 3);
  int shows = 0;
  bool was = false;
  for (double end = s.Now() + 601.0; s.Now() < end;) {
    s.engine.Frame(kDt);
    if (s.PromptShown() && !was) {
      ++shows;
      s.prompt->SetActive(false);  // dismissed by hand: no new delay starts
    }
    was = s.PromptShown();
  }
  EXPECT_EQ(shows, 3);
  EXPECT_EQ(s.soygun->pendingCalls(), 0);
}

TEST(SoygunTest, AcceptSpawnsOneEnabledCopyAtItsTemplatesPose) {
  CallScene s(3, keys::kModeOpenWorld, {1, 1, 1, 1});
  s.Start();
  // The templates wait in the scene's data, not as live objects.
  EXPECT_TRUE(s.Suspects().empty());
  for (int call = 1; call <= 6; ++call) {
    s.soygun->Kabulet();
    auto suspects = s.Suspects();
    ASSERT_EQ(suspects.size(), static_cast<std::size_t>(call));
    SuspectMark* newest = suspects.back();
    EXPECT_EQ(newest->tur, s.soygun->lastTur());
    EXPECT_TRUE(newest->created);
    EXPECT_TRUE(newest->object().activeInHierarchy());
    EXPECT_EQ(newest->object().parent(), nullptr)
        << "a root of the scene, not the generator's child";
    const SuspectTemplate& t = MakeTemplate(newest->tur, 0);
    EXPECT_EQ(newest->object().position(), t.position);
    EXPECT_LT(Angle(newest->object().rotation(), t.rotation), 1e-3f);
    s.engine.Frame(kDt);
  }
}

// The generator forgets each suspect: removing suspects changes nothing for it, and the
// suspects live on without it.
TEST(SoygunTest, SuspectsLiveIndependentlyOfTheGenerator) {
  CallScene s(5, keys::kModeOpenWorld, {1, 1, 1, 1});
  s.Start();
  s.soygun->Kabulet();
  s.soygun->Kabulet();
  s.engine.Frame(kDt);
  s.engine.Destroy(&s.Suspects().front()->object());  // as an arrest sequence does
  s.engine.Frame(kDt);
  ASSERT_EQ(s.Suspects().size(), 1u);
  s.soygun->Kabulet();
  s.engine.Frame(kDt);
  EXPECT_EQ(s.Suspects().size(), 2u);

  s.engine.Destroy(s.host);
  s.engine.RunFrames(100, kDt);
  EXPECT_EQ(s.Suspects().size(), 2u);
}

// Suspects as the real suspect components mark themselves: an active child tagged "Suspect"
// while on the run, switched off when their arrest starts.
TEST(SoygunTest, AcceptingACallRemovesTheSuspectsStillOnTheRunAndNoneBeingArrested) {
  CallScene s(9, keys::kModeOpenWorld, {1, 1, 1, 1});
  for (auto* list : {&s.soygun->rastgeleKamyonlar, &s.soygun->rastgeleErkekYayalar,
                     &s.soygun->rastgeleKadinYayalar, &s.soygun->rastgeleArabalar})
    for (SuspectTemplate& t : *list) {
      auto build = t.object.build;
      t.object.build = [build](SceneObject& root) {
        build(root);
        root.scene()->CreateObject("OnTheRun", &root).SetTag(Soygun::kSuspectTag);
      };
    }
  s.Start();
  auto onTheRun = [](SuspectMark* m) { return m->object().FindChild("OnTheRun"); };

  s.soygun->Kabulet();
  s.engine.Frame(kDt);
  ASSERT_EQ(s.Suspects().size(), 1u);
  Ref<SceneObject> fled = &s.Suspects()[0]->object();
  s.soygun->Kabulet();
  s.engine.Frame(kDt);
  EXPECT_FALSE(fled) << "the first call's suspect got away: the second call replaces it";
  ASSERT_EQ(s.Suspects().size(), 1u);

  // The second one is being arrested when the third call comes: it stays to the end.
  Ref<SceneObject> caught = &s.Suspects()[0]->object();
  onTheRun(s.Suspects()[0])->SetActive(false);
  s.soygun->Kabulet();
  s.engine.Frame(kDt);
  EXPECT_TRUE(caught);
  EXPECT_EQ(s.Suspects().size(), 2u);

  // Two calls in one frame: each replaces the suspect still on the run before it (the third
  // call's, then the fourth's, spawned that same frame).
  s.soygun->Kabulet();
  s.soygun->Kabulet();
  s.engine.Frame(kDt);
  EXPECT_TRUE(caught);
  EXPECT_EQ(s.Suspects().size(), 2u) << "the one being arrested and the newest";
  Inspection out;
  s.soygun->Inspect(out);
  EXPECT_EQ(std::get<int64_t>(*out.Find("removedSuspects")), 3);
}

double ChiSquare(const std::vector<int>& counts) {
  double total = 0.0;
  for (int c : counts) total += c;
  const double expected = total / static_cast<double>(counts.size());
  double chi = 0.0;
  for (int c : counts) chi += (c - expected) * (c - expected) / expected;
  return chi;
}

// Template lists of very different sizes, one of them empty: the category still comes
// with chance 1/4 each, and within a list each template with equal chance.
TEST(SoygunTest, CategoriesAreEquallyLikelyWhateverTheirTemplateCounts) {
  CallScene s(2024, keys::kModeOpenWorld, {1, 5, 0, 10}, 1);
  s.Start();
  constexpr int kCalls = 8000;
  std::vector<int> byTur(4, 0);
  std::vector<int> emptyCategoryBanners;
  for (int i = 0; i < kCalls; ++i) {
    s.banner->SetActive(false);
    s.soygun->Kabulet();
    const int tur = s.soygun->lastTur();
    ASSERT_GE(tur, 0);
    ASSERT_LT(tur, 4);
    ++byTur[static_cast<std::size_t>(tur)];
    if (tur == kTurKadin) {
      ASSERT_TRUE(s.BannerShown()) << "an empty list still shows the banner";
      ASSERT_FALSE(s.text->text().empty()) << "... and the message";
    }
    if (i % 100 == 99) s.engine.Frame(kDt);
  }
  // 3 degrees of freedom: 16.27 is the 0.1 % point. A draw weighted by template counts
  // would give a chi-square in the thousands.
  EXPECT_LT(ChiSquare(byTur), 16.27)
      << byTur[0] << " " << byTur[1] << " " << byTur[2] << " " << byTur[3];

  std::vector<int> cars(10, 0), men(5, 0);
  int women = 0;
  for (SuspectMark* m : s.Suspects()) {
    if (m->tur == kTurAraba) ++cars[static_cast<std::size_t>(m->index)];
    if (m->tur == kTurErkek) ++men[static_cast<std::size_t>(m->index)];
    women += m->tur == kTurKadin;
  }
  EXPECT_EQ(women, 0) << "no suspect from an empty list";
  EXPECT_EQ(static_cast<int>(s.Suspects().size()), byTur[0] + byTur[1] + byTur[3]);
  EXPECT_LT(ChiSquare(cars), 27.88);  // 9 degrees of freedom, 0.1 %
  EXPECT_LT(ChiSquare(men), 18.47);   // 4 degrees of freedom, 0.1 %
  EXPECT_GT(cars.back(), 0) << "the last template can be drawn";
}

// The banner text is a message of the drawn category in the stored language.
TEST(SoygunTest, BannerMessageBelongsToTheDrawnCategoryAndLanguage) {
  auto messages = LoadDispatchMessages();
  ASSERT_TRUE(messages.has_value());
  struct Case {
    bool hasKey;
    int language;
    DispatchLanguage expected;
  };
  const Case cases[] = {{false, 0, DispatchLanguage::English},
                        {true, 0, DispatchLanguage::English},
                        {true, 1, DispatchLanguage::Turkish},
                        {true, 2, DispatchLanguage::Turkish},
                        {true, -1, DispatchLanguage::Turkish}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "Language " << (c.hasKey ? std::to_string(c.language) : "absent"));
    CallScene s(17);
    if (c.hasKey) s.store.SetInt(keys::kLanguage, c.language);
    s.Start();
    for (int i = 0; i < 40; ++i) {
      s.soygun->Kabulet();
      const auto& list = *messages->List(s.soygun->lastTur(), c.expected);
      EXPECT_NE(std::find(list.begin(), list.end(), s.text->text()), list.end()) << s.text->text();
    }
  }
}

TEST(SoygunTest, LanguageIsReadAtEveryCall) {
  CallScene s(4);
  s.Start();
  auto messages = LoadDispatchMessages();
  ASSERT_TRUE(messages.has_value());
  const auto& en = *messages->List(kTurErkek, DispatchLanguage::English);
  const auto& tr = *messages->List(kTurErkek, DispatchLanguage::Turkish);
  const std::string first = s.soygun->RastgeleIhbarSec(kTurErkek);
  EXPECT_NE(std::find(en.begin(), en.end(), first), en.end());
  s.store.SetInt(keys::kLanguage, 1);
  const std::string second = s.soygun->RastgeleIhbarSec(kTurErkek);
  EXPECT_NE(std::find(tr.begin(), tr.end(), second), tr.end());
}

// Every entry of a list can be drawn, the last one included, and the repeated Turkish
// entry comes twice as often as any other.
TEST(SoygunTest, RastgeleIhbarSecDrawsEveryEntryOfTheList) {
  CallScene s(99);
  s.Start();
  auto messages = LoadDispatchMessages();
  ASSERT_TRUE(messages.has_value());
  for (int tur = 0; tur < kSuspectCategoryCount; ++tur) {
    for (int language : {0, 1}) {
      s.store.SetInt(keys::kLanguage, language);
      const auto& list = *messages->List(
          tur, language == 0 ? DispatchLanguage::English : DispatchLanguage::Turkish);
      std::set<std::string> seen;
      for (int i = 0; i < 3000; ++i) seen.insert(s.soygun->RastgeleIhbarSec(tur));
      EXPECT_EQ(seen.size(), std::set<std::string>(list.begin(), list.end()).size());
      EXPECT_TRUE(seen.count(list.back())) << "tur " << tur << ": the last entry";
      EXPECT_FALSE(seen.count("")) << "tur " << tur;
    }
  }
  s.store.SetInt(keys::kLanguage, 1);
  const auto& women = *messages->List(kTurKadin, DispatchLanguage::Turkish);
  constexpr int kDraws = 48000;  // 1000 per entry
  int repeated = 0, other = 0;
  for (int i = 0; i < kDraws; ++i) {
    const std::string t = s.soygun->RastgeleIhbarSec(kTurKadin);
    repeated += t == women[14];
    other += t == women[0];
  }
  // Expected 2000 and 1000, each within about 45 and 32 (one standard deviation).
  EXPECT_NEAR(repeated, 2000, 200);
  EXPECT_NEAR(other, 1000, 150);
}

TEST(SoygunTest, CategoryOutsideZeroToThreeGivesEmptyText) {
  CallScene s(1);
  s.Start();
  for (int language : {0, 1})
    for (int tur : {-1, 4, 100, -2147483647 - 1}) {
      s.store.SetInt(keys::kLanguage, language);
      EXPECT_EQ(s.soygun->RastgeleIhbarSec(tur), "") << tur;
    }
}

// The sound is a one-shot over whatever the source plays; without sounds nothing plays
// and everything else still happens.
TEST(SoygunTest, AcceptPlaysOneDispatchSoundOverTheSourcesClip) {
  CallScene s(8, keys::kModeOpenWorld, {2, 3, 3, 2}, 3, AudioBackend::Capture);
  s.source->loop = true;
  s.source->SetClip(ClipLibrary::Get("music"));
  s.Start();
  s.source->Play();
  s.engine.Frame(kDt);
  s.audio->ClearEvents();
  std::set<std::string> clips;
  for (int i = 0; i < 30; ++i) {
    s.soygun->Kabulet();
    s.engine.Frame(kDt);
  }
  const auto shots = s.audio->Events(AudioEventKind::OneShot);
  EXPECT_EQ(shots.size(), 30u);
  for (const auto& e : shots) clips.insert(e.clip);
  EXPECT_EQ(clips, (std::set<std::string>{"siren2", "radio"}));
  EXPECT_TRUE(s.source->isPlaying()) << "the clip already playing goes on";
  EXPECT_TRUE(s.audio->Events(AudioEventKind::Stop, "music").empty());

  CallScene quiet(8, keys::kModeOpenWorld, {1, 1, 1, 1}, 0, AudioBackend::Capture);
  quiet.Start();
  quiet.soygun->Kabulet();
  quiet.engine.Frame(kDt);
  EXPECT_TRUE(quiet.audio->Events(AudioEventKind::OneShot).empty());
  EXPECT_TRUE(quiet.BannerShown());
  EXPECT_FALSE(quiet.text->text().empty());
  EXPECT_EQ(quiet.Suspects().size(), 1u);
}

// A scene that lacks the prompt, banner, text, audio source or templates still runs its
// calls; each missing piece only leaves its own step undone.
TEST(SoygunTest, MissingSceneReferencesLeaveOnlyTheirStepUndone) {
  CallScene s(6, keys::kModeOpenWorld, {1, 1, 1, 1});
  s.soygun->hedefObje.reset();
  s.soygun->ekObje.reset();
  s.soygun->polisIhbarText.reset();
  s.engine.Destroy(static_cast<Component*>(s.source));
  s.soygun->rastgeleArabalar[0].object.build = nullptr;  // a template that lost its content
  s.engine.Frame(kDt);
  LogCapture logs;
  s.Start();
  int cars = 0;
  for (int i = 0; i < 200; ++i) {
    s.soygun->Kabulet();
    cars += s.soygun->lastTur() == kTurAraba;
  }
  s.engine.RunFrames(50 * 14, kDt);  // 14 s: the banners' waits run out, no call delay yet
  EXPECT_GT(cars, 0);
  EXPECT_EQ(static_cast<int>(s.Suspects().size()), 200 - cars);
  for (SuspectMark* m : s.Suspects()) EXPECT_NE(m->tur, kTurAraba);
  EXPECT_EQ(s.soygun->pendingCalls(), 201) << "the delays run without a prompt to show";
  for (const LogLine& l : logs.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST(SoygunTest, StateIsVisibleToAutomation) {
  CallScene s(12);
  s.Start();
  Inspection before;
  s.soygun->Inspect(before);
  EXPECT_EQ(std::get<bool>(*before.Find("openWorld")), true);
  EXPECT_EQ(std::get<int64_t>(*before.Find("pendingCalls")), 1);
  const double nextIn = std::get<double>(*before.Find("nextCallIn"));
  EXPECT_GE(nextIn, 15.0);
  EXPECT_LE(nextIn, 30.0);
  const double shown = s.RunUntilPrompt(31.0);
  EXPECT_NEAR(shown, nextIn, kLate);
  ASSERT_TRUE(s.engine.CallHandler(*s.host, "Kabulet"));
  Inspection after;
  s.soygun->Inspect(after);
  EXPECT_FALSE(std::get<bool>(*after.Find("promptShown")));
  EXPECT_TRUE(std::get<bool>(*after.Find("bannerShown")));
  EXPECT_EQ(std::get<int64_t>(*after.Find("accepted")), 1);
  EXPECT_EQ(std::get<int64_t>(*after.Find("tur")), s.soygun->lastTur());
  EXPECT_EQ(std::get<std::string>(*after.Find("message")), s.text->text());
  EXPECT_TRUE(s.soygun->HasHandler("Reddet"));
  EXPECT_TRUE(s.soygun->HasHandler("TekrarMenuGoster"));
}

}  // namespace
}  // namespace pc
