// The player is told over every scene that progress is not being saved and why, in the stored
// language, and the save is tried again until it works.
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/core/Keys.hpp"
#include "runtime/SaveNotice.hpp"

namespace pc {
namespace {

// The last two cases keep DiskFull but set the second field, and the text then speaks of the save
// that could not be read: that message goes before the disk's.
TEST(SaveNoticeText, SaysWhatIsWrongInBothLanguagesAndNothingWhenAllIsWell) {
  struct Case {
    SaveStatus status;
    NoticeLanguage language;
    const char* says;
  };
  const Case cases[] = {
      {{SaveProblem::DiskFull, false, ""}, NoticeLanguage::English, "the disk is full"},
      {{SaveProblem::DiskFull, false, ""}, NoticeLanguage::Turkish, "disk dolu"},
      {{SaveProblem::ReadOnly, false, ""}, NoticeLanguage::English, "the save folder is read-only"},
      {{SaveProblem::ReadOnly, false, ""}, NoticeLanguage::Turkish, "salt okunur"},
      {{SaveProblem::Failed, false, ""}, NoticeLanguage::English, "cannot be written"},
      {{SaveProblem::Failed, false, ""}, NoticeLanguage::Turkish, "yazılamıyor"},
      {{SaveProblem::DiskFull, true, ""}, NoticeLanguage::English, "could not be read"},
      {{SaveProblem::DiskFull, true, ""}, NoticeLanguage::Turkish, "okunamadı"},
  };
  for (const Case& c : cases) {
    const std::string text = SaveNoticeText(c.status, c.language);
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    const char* lead = c.language == NoticeLanguage::English ? "Progress is not being saved"
                                                             : "İlerleme kaydedilmiyor";
    // rfind with position 0 matches only at the start, so the notice has to open with the lead
    // sentence in the right language.
    EXPECT_EQ(text.rfind(lead, 0), 0u) << text;
  }
  EXPECT_EQ(SaveNoticeText({}, NoticeLanguage::English), "");
}

// The engine holds a pointer to the store, so the store is declared first and destroyed last. The
// notice belongs to the persistent scene, which outlasts scene loads; the fixture only borrows it.
struct NoticeFixture : ::testing::Test {
  MemoryStore store;
  Engine engine;
  SaveNotice* notice = nullptr;
  NoticeFixture() {
    engine.SetStore(&store);
    notice = &engine.persistentScene().CreateObject("SaveNotice").Add<SaveNotice>();
  }
  std::string Text() const {
    Inspection info;
    notice->Inspect(info);
    return std::get<std::string>(*info.Find("text"));
  }
};

TEST_F(NoticeFixture, ShowsWhileSavesFailRetriesAndGoesOnceASaveWorks) {
  engine.RunFrames(3, 0.02);
  EXPECT_FALSE(notice->shown());

  store.SetInt("coin", 100);
  store.SetSaveFailure(SaveProblem::DiskFull);
  EXPECT_FALSE(store.Save());
  // The counter goes up for failed attempts too, so it is read after the first failure and later
  // checks count just the retries.
  const int saves = store.saveCount();
  engine.RunFrames(2, 0.02);
  EXPECT_TRUE(notice->shown());
  EXPECT_NE(Text().find("the disk is full"), std::string::npos) << Text();

  store.SetInt(keys::kLanguage, 1);
  // One frame is enough for the new language, with no further save in between.
  engine.RunFrames(1, 0.02);
  EXPECT_NE(Text().find("disk dolu"), std::string::npos) << Text();

  // Retries after 5 s of real time, then 10 s later, and so on.
  engine.RunFrames(260, 0.02);
  EXPECT_EQ(store.saveCount(), saves + 1);
  EXPECT_TRUE(notice->shown());
  store.SetSaveFailure(SaveProblem::None);
  // Now at about 10.5 s. A save would work by this time, but none is tried yet.
  engine.RunFrames(260, 0.02);
  EXPECT_EQ(store.saveCount(), saves + 1) << "the second retry waits 10 s";
  // Now at about 15.7 s, past the second retry, which succeeds and takes the notice away.
  engine.RunFrames(260, 0.02);
  EXPECT_EQ(store.saveCount(), saves + 2);
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_FALSE(notice->shown());
}

TEST_F(NoticeFixture, ASaveUnreadAtStartIsShownFromTheFirstFrame) {
  store.SetSaveFailure(SaveProblem::ReadOnly, /*saveUnread=*/true);
  store.Save();
  engine.RunFrames(1, 0.02);
  EXPECT_TRUE(notice->shown());
  EXPECT_NE(Text().find("could not be read"), std::string::npos) << Text();
}

}  // namespace
}  // namespace pc
