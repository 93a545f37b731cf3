// Killing the game while it saves loses nothing that Save reported as saved, and leaves a file
// that passes SQLite's integrity check and that the next start uses as it is. Every fifth kill
// lands during the very first start (no file yet). PC_CRASH_KILLS sets the number of kills
// (scripts/crash-consistency.sh runs thousands). A second run kills later, once the child has
// saved hundreds of times, so that kills land while the store's checkpoint thread copies the
// log into the file and starts it over.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "engine/store/SqliteStore.hpp"
#include "tests/engine/store/StoreTestFiles.hpp"

namespace pc {
namespace {

namespace fs = std::filesystem;

// The child: counts up from the saved counter, writing it under three keys of different types
// so that a torn save would show, and reports each value whose Save returned true.
[[noreturn]] void CountAndSave(const fs::path& file, int reportFd) {
  auto store = SqliteStore::Open(file);
  int32_t n = store->GetInt("counter");
  for (;;) {
    ++n;
    store->SetInt("counter", n);
    store->SetString("counter.text", fmt::format("{}", n));
    store->SetFloat("counter.float", static_cast<float>(n));
    if (n % 7 == 0)
      store->DeleteKey("counter.sometimes");
    else
      store->SetInt("counter.sometimes", n);
    if (!store->Save()) _exit(3);
    if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
  }
}

std::vector<int32_t> ReadAll(int fd) {
  std::vector<int32_t> values;
  int32_t v = 0;
  while (read(fd, &v, sizeof v) == static_cast<ssize_t>(sizeof v)) values.push_back(v);
  return values;
}

int Kills() {
  const char* env = std::getenv("PC_CRASH_KILLS");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 300;
}

struct KillPlan {
  int rounds;
  int delayUsMin, delayUsMax;  // when a kill lands after the child starts on an existing save
  uint32_t seed;
};

void KillWhileSavingLosesNoReportedSave(const KillPlan& plan) {
  test::TempDir dir;
  const fs::path file = dir / "save.db";
  const char* seedEnv = std::getenv("PC_CRASH_SEED");
  std::mt19937 rng(seedEnv ? static_cast<uint32_t>(std::atoll(seedEnv)) : plan.seed);
  std::uniform_int_distribution<int> delayUs(plan.delayUsMin, plan.delayUsMax);
  // Opening a new file takes about a millisecond: kills within it hit every step of it.
  std::uniform_int_distribution<int> firstStartDelayUs(0, 1500);
  const int kRounds = plan.rounds;

  int32_t durable = 0;  // Lowest value the file may hold: the last one known saved.
  std::size_t reportedTotal = 0;
  int firstStarts = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(fmt::format("round {}", round));
    const bool firstStart = round % 5 == 0;
    if (firstStart) {
      // A new player: no save yet.
      for (const char* name : {"save.db", "save.db-wal", "save.db-shm", "save.db-journal"})
        fs::remove(dir / name);
      durable = 0;
      ++firstStarts;
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      CountAndSave(file, fds[1]);
    }
    close(fds[1]);
    std::this_thread::sleep_for(
        std::chrono::microseconds(firstStart ? firstStartDelayUs(rng) : delayUs(rng)));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped on its own, status " << status;
    const std::vector<int32_t> reported = ReadAll(fds[0]);
    close(fds[0]);
    reportedTotal += reported.size();
    if (!reported.empty()) durable = reported.back();

    {
      auto store = SqliteStore::Open(file);
      ASSERT_TRUE(store->onDisk()) << store->status().detail;
      ASSERT_TRUE(store->status().ok()) << store->status().detail;
      ASSERT_TRUE(store->movedAside().empty()) << "a killed save was taken for a damaged file";
      const int32_t n = store->GetInt("counter");
      EXPECT_GE(n, durable);
      EXPECT_LE(n, durable + 1);  // The save in flight may have completed unreported.
      EXPECT_EQ(store->GetString("counter.text"), n > 0 ? fmt::format("{}", n) : "");
      EXPECT_EQ(store->GetFloat("counter.float"), static_cast<float>(n));
      EXPECT_EQ(store->HasKey("counter.sometimes"), n > 0 && n % 7 != 0);
      durable = n;
    }
    ASSERT_EQ(test::RawQuery(file, "PRAGMA integrity_check"), "ok\n");
  }
  // The kills must have landed while saving went on, not only before it started.
  EXPECT_GT(reportedTotal, static_cast<std::size_t>(kRounds));
  EXPECT_GT(firstStarts, 0);
  std::printf("%d kills (%d during the first start), %zu saves acknowledged, none lost\n", kRounds,
              firstStarts, reportedTotal);
}

TEST(SqliteStoreCrash, KillAtARandomMomentLosesNoReportedSave) {
  KillWhileSavingLosesNoReportedSave({Kills(), 200, 20000, 20261222u});
}

// Kills after 30 to 300 ms: by then the child has saved hundreds or thousands of times, past
// the log length at which the checkpoint thread copies the log (SqliteStore::kCheckpointFrames)
// and, in the longer runs, past the bound at which a save waits for it.
TEST(SqliteStoreCrash, KillWhileTheCheckpointThreadWorksLosesNoReportedSave) {
  KillWhileSavingLosesNoReportedSave({std::max(Kills() / 10, 30), 30000, 300000, 20261225u});
}

}  // namespace
}  // namespace pc
