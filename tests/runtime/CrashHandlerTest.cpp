// The crash handler in a child process that dies of a real segmentation fault: the report
// names the signal and shows a symbolised backtrace down to the faulting function, the log
// gets the same, and the next start is told where the report is, once.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "runtime/CrashHandler.hpp"

namespace pc {
namespace {

// Returns the whole file as bytes. A file that cannot be opened gives an empty string, so the
// searches on it fail with the expected text not found.
std::string Read(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// noinline keeps a stack frame of this name for the backtrace. The volatile qualifiers stop the
// compiler from dropping the store or reasoning from the null value, and the sanitizer is kept out
// so that the real signal arrives.
[[gnu::noinline, gnu::no_sanitize_undefined]] void WriteThroughANullPointerOnPurpose() {
  volatile int* volatile nowhere = nullptr;
  *nowhere = 42;
}

struct CrashHandlerTest : ::testing::Test {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pc_crash_" + std::to_string(getpid()));
  CrashHandlerTest() { std::filesystem::create_directories(dir); }
  ~CrashHandlerTest() override { std::filesystem::remove_all(dir); }
  // Filters by prefix and extension because the log lives in the same directory.
  std::vector<std::filesystem::path> Reports() const {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("crash-", 0) == 0 && e.path().extension() == ".txt") out.push_back(e.path());
    }
    return out;
  }
};

TEST_F(CrashHandlerTest, ASegfaultLeavesAReportWithABacktraceAndALogLine) {
  const std::filesystem::path log = dir / "patrolcity.log";
  // The temporary stream closes at the end of the statement, so the line is on disk before the
  // child starts.
  std::ofstream(log) << "2026-01-01 00:00:00.000 [info] Patrol City starting\n";
  // The block runs in a child process, so the handler is never installed in the test process; only
  // the files it writes survive. The child must die of the signal itself, which means the handler
  // may not swallow it, and its stderr must mention SIGSEGV.
  EXPECT_EXIT(
      {
        InstallCrashHandler({dir, log, "9.9.9"});
        WriteThroughANullPointerOnPurpose();
      },
      ::testing::KilledBySignal(SIGSEGV), "SIGSEGV");

  const auto reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  const std::string name = reports[0].filename().string();
  // Compares only the length with the pattern, as the time of the crash is not known here.
  EXPECT_EQ(name.size(), std::string("crash-YYYYMMDD-HHMMSS.txt").size()) << name;
  const std::string report = Read(reports[0]);
  EXPECT_NE(report.find("Patrol City 9.9.9 crashed: signal 11, SIGSEGV"), std::string::npos)
      << report;
  EXPECT_NE(report.find("WriteThroughANullPointerOnPurpose"), std::string::npos) << "symbolised:\n"
                                                                                 << report;
  EXPECT_NE(report.find("CrashHandlerTest.cpp"), std::string::npos) << "with files and lines:\n"
                                                                    << report;

  const std::string logged = Read(log);
  // rfind with position 0 matches only at the very start, so the earlier line must still come
  // first.
  EXPECT_EQ(logged.rfind("2026-01-01 00:00:00.000 [info] Patrol City starting\n", 0), 0u)
      << "appended to";
  EXPECT_NE(logged.find("[error] Crash: Patrol City 9.9.9 crashed: signal 11"), std::string::npos)
      << logged;
  EXPECT_NE(logged.find("Crash report: " + reports[0].string()), std::string::npos) << logged;
  EXPECT_NE(logged.find("WriteThroughANullPointerOnPurpose"), std::string::npos);

  // Called in the parent, which shares no memory with the crashed child, so the answer has to come
  // from the directory.
  const auto told = TakeLastCrashReport(dir);
  ASSERT_TRUE(told.has_value());
  EXPECT_EQ(*told, reports[0]);
  EXPECT_FALSE(TakeLastCrashReport(dir).has_value()) << "told of once";
}

// The log path is empty here, and the report must be written all the same.
TEST_F(CrashHandlerTest, AnAbortIsReportedToo) {
  EXPECT_EXIT(
      {
        InstallCrashHandler({dir, {}, "9.9.9"});
        std::abort();
      },
      ::testing::KilledBySignal(SIGABRT), "SIGABRT");
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_NE(Read(Reports()[0]).find("SIGABRT (aborted)"), std::string::npos);
}

TEST_F(CrashHandlerTest, WithoutACrashThereIsNothingToTell) {
  EXPECT_FALSE(TakeLastCrashReport(dir).has_value());
}

}  // namespace
}  // namespace pc
