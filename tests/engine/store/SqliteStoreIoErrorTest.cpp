// Every operation of a save session that changes the disk fails in turn — once (a transient
// error), from then on (a lasting one), and as a full disk — and the store neither crashes
// nor loses anything: a failed Save says so (false, a status that is not ok, an error line),
// the file keeps the last acknowledged values, and once the disk works again the next Save
// writes everything.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <string>
#include <variant>

#include "engine/core/Log.hpp"
#include "engine/store/SqliteStore.hpp"
#include "tests/engine/store/FaultVfs.hpp"
#include "tests/engine/store/StoreTestFiles.hpp"

namespace pc {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, StoreValue, std::less<>>;

Values Snapshot(const PersistentStore& s) {
  Values v;
  s.ForEach([&](std::string_view k, const StoreValue& x) { v.emplace(std::string(k), x); });
  return v;
}

std::string Show(const Values& v) {
  std::string out;
  for (const auto& [k, x] : v) {
    out += k + "=";
    std::visit([&](const auto& y) { out += fmt::format("{}", y); }, x);
    out += " ";
  }
  return out;
}

// One session of play on an existing save: three saves with writes, a type change, a delete
// and a value large enough to need new pages.
struct Session {
  std::vector<Values> acknowledged;  // the values after each Save that returned true
  int failedSaves = 0;
  bool failureReported = true;  // every failed Save had a status that is not ok

  void Run(SqliteStore& store) {
    auto save = [&] {
      if (store.Save()) {
        acknowledged.push_back(Snapshot(store));
      } else {
        ++failedSaves;
        failureReported = failureReported && !store.status().ok() && !store.status().detail.empty();
      }
    };
    store.SetInt("coin", store.GetInt("coin") + 600);
    store.SetInt("Levels", 3);
    save();
    store.SetString("NextClaimTime", std::string(20000, 'c'));
    store.SetFloat("GameVolume", 0.25f);
    store.DeleteKey("tutorial");
    save();
    store.SetString("Levels", "four");
    store.SetInt("coin", store.GetInt("coin") + 1);
    save();
  }
};

struct Mode {
  const char* name;
  test::FaultVfs::Fault fault;
  test::FaultVfs::Error error;
};

class SaveSessionUnderIoErrors : public ::testing::TestWithParam<Mode> {
 protected:
  // The save the session starts from, written before any fault is armed.
  void WriteBaseline(const fs::path& file) {
    auto store = SqliteStore::Open(file);
    store->SetInt("coin", 1000);
    store->SetInt("tutorial", 1);
    store->SetString("whichCar", "2");
    ASSERT_TRUE(store->Save());
  }
};

TEST_P(SaveSessionUnderIoErrors, NothingIsLostAndEveryFailureIsReported) {
  const Mode mode = GetParam();
  long operations = 0;
  Values expected;
  {
    test::TempDir dir;
    WriteBaseline(dir / "save.db");
    test::FaultVfs vfs;
    auto store = SqliteStore::Open(dir / "save.db");
    Session s;
    s.Run(*store);
    ASSERT_EQ(s.failedSaves, 0);
    store.reset();
    operations = vfs.operations();
    expected = Snapshot(*SqliteStore::Open(dir / "save.db"));
  }
  ASSERT_GT(operations, 10);

  int sessionsWithFailures = 0;
  for (long n = 1; n <= operations; ++n) {
    SCOPED_TRACE(fmt::format("{} at operation {} of {}", mode.name, n, operations));
    test::TempDir dir;
    const fs::path file = dir / "save.db";
    WriteBaseline(file);
    const Values baseline = Snapshot(*SqliteStore::Open(file));

    test::FaultVfs vfs;
    vfs.Arm(n, mode.fault, mode.error);
    LogCapture log;
    auto store = SqliteStore::Open(file);
    // A save that could not even be read at start is not written over: its values win once
    // it can be read, and the session's go beside it.
    const bool unreadAtStart = store->status().saveUnread;
    Session s;
    s.Run(*store);
    ASSERT_TRUE(s.failureReported);
    if (s.failedSaves > 0) {
      ++sessionsWithFailures;
      bool loggedError = false;
      for (const LogLine& l : log.lines()) loggedError = loggedError || l.level == LogLevel::Error;
      EXPECT_TRUE(loggedError);
    }
    if (!unreadAtStart) {
      EXPECT_EQ(Snapshot(*store), expected) << "the values in memory are the session's";
    }
    EXPECT_TRUE(store->movedAside().empty()) << "an I/O error was taken for a damaged save";

    // What another reader finds now is one of the acknowledged states or the one in flight.
    vfs.Disarm();
    {
      const Values now = Snapshot(*SqliteStore::Open(file));
      bool known = now == baseline || now == expected;
      for (const Values& a : s.acknowledged) known = known || now == a;
      EXPECT_TRUE(known) << "the file holds " << Show(now);
    }
    // The disk works again: the next save keeps everything.
    EXPECT_TRUE(store->Save()) << store->status().detail;
    EXPECT_TRUE(store->status().ok());
    const Values final = Snapshot(*store);
    if (unreadAtStart) {
      EXPECT_FALSE(store->keptAside().empty());
    } else {
      EXPECT_EQ(final, expected);
    }
    store.reset();
    EXPECT_EQ(test::RawQuery(file, "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(Snapshot(*SqliteStore::Open(file)), final);
  }
  EXPECT_GT(sessionsWithFailures, 0);
}

TEST(SaveSessionOnAFullDisk, TheFailureNamesAFullDisk) {
  test::TempDir dir;
  const fs::path file = dir / "save.db";
  test::FaultVfs vfs;
  auto store = SqliteStore::Open(file);
  ASSERT_TRUE(store->Save());
  vfs.Arm(1, test::FaultVfs::Fault::FromThenOn, test::FaultVfs::Error::Full);
  store->SetString("NextClaimTime", std::string(50000, 'x'));
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(store->status().problem, SaveProblem::DiskFull) << store->status().detail;
  EXPECT_FALSE(store->status().saveUnread);
  vfs.Arm(1, test::FaultVfs::Fault::FromThenOn, test::FaultVfs::Error::Io);
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(store->status().problem, SaveProblem::Failed) << store->status().detail;
  vfs.Disarm();
  EXPECT_TRUE(store->Save());
  EXPECT_TRUE(store->status().ok());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SaveSessionUnderIoErrors,
    ::testing::Values(
        Mode{"TransientIoError", test::FaultVfs::Fault::Once, test::FaultVfs::Error::Io},
        Mode{"LastingIoError", test::FaultVfs::Fault::FromThenOn, test::FaultVfs::Error::Io},
        Mode{"FullDisk", test::FaultVfs::Fault::FromThenOn, test::FaultVfs::Error::Full}),
    [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pc
