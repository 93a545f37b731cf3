/*
 * Tests which links may be opened and how the openers act on that verdict. One table of links runs
 * through both the bare check and the recording fake, so the two cannot come to disagree
 * unnoticed. The Linux opener is pointed at a small shell script that writes down its arguments,
 * which shows what a launched program receives without starting a browser. Log captures around the
 * calls check what is reported for refused links and failed launches.
 */
#include "engine/device/LinkOpener.hpp"

#include <gtest/gtest.h>

#include "engine/core/Log.hpp"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace pc {
namespace {

namespace fs = std::filesystem;

// Level and text have to match on the same line. The text is a substring search, so the wording
// around a link may change without breaking the tests.
bool AnyLineContains(const LogCapture& capture, LogLevel level, std::string_view text) {
  for (const LogLine& line : capture.lines()) {
    if (line.level == level && line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

struct LinkCase {
  // A std::string because one case contains a NUL: its length of 20 covers the 19 characters of
  // the address and the NUL after them, where a C string would stop short and look like a valid
  // link.
  std::string url;
  bool accepted;
};

const LinkCase kLinks[] = {
    {"http://ok.example/path?q=1", true},
    {"https://ok.example", true},
    {"HTTPS://UPPER.example", true},
    {"hTtP://mixed.example/x#frag", true},
    {"https://ok.example/a;b$(id)`x`&c|d'e\"f", true},  // no shell ever sees it
    {"javascript:alert(1)", false},
    {"file:///etc/passwd", false},
    {"https://x; rm -rf /", false},
    {"", false},
    {"https://ok.example/\nsecond line", false},
    {"https://ok.example/\r", false},
    {"https://ok.example/\t", false},
    {std::string("https://ok.example/\0x", 20), false},
    {"https://ok.example/\x7f", false},
    {"https://\xc3\xb6rnek.example", false},  // raw UTF-8: must be percent-encoded
    {"http://", false},
    {"https:///etc/passwd", false},
    {"https://?q=1", false},
    {"ftp://files.example", false},
    {"httpx://ok.example", false},
    {" https://ok.example", false},
    {"https:ok.example", false},
    {"mailto:a@b.example", false},
};

TEST(LinkOpener, OnlyPlainHttpAndHttpsLinksAreOpenable) {
  for (const LinkCase& c : kLinks) {
    EXPECT_EQ(IsOpenableLink(c.url), c.accepted) << testing::PrintToString(c.url);
  }
}

TEST(LinkOpener, RefusalNamesTheLinkOnOneLine) {
  LogCapture capture;
  EXPECT_FALSE(AcceptLink("javascript:alert(1)"));
  EXPECT_TRUE(AnyLineContains(capture, LogLevel::Warning, "\"javascript:alert(1)\""));
  EXPECT_FALSE(AcceptLink("https://ok.example/\nforged line"));
  // The newline is expected as the four characters \x0a, so a link cannot start a log line of its
  // own.
  EXPECT_TRUE(AnyLineContains(capture, LogLevel::Warning, "ok.example/\\x0aforged line"));
  for (const LogLine& line : capture.lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);
  capture.Clear();
  EXPECT_TRUE(AcceptLink("https://ok.example"));
  EXPECT_TRUE(capture.lines().empty());
}

TEST(LinkOpener, FakeRecordsEveryRequestWithTheSameVerdict) {
  LogCapture capture;
  FakeLinkOpener fake;
  for (const LinkCase& c : kLinks) EXPECT_EQ(fake.Open(c.url), c.accepted);
  ASSERT_EQ(fake.requests().size(), std::size(kLinks));
  std::size_t refused = 0;
  for (std::size_t i = 0; i < fake.requests().size(); ++i) {
    EXPECT_EQ(fake.requests()[i].url, kLinks[i].url);
    EXPECT_EQ(fake.requests()[i].accepted, kLinks[i].accepted);
    // Adds 1 for each refused link. The log must then hold exactly that many lines: one for each
    // refusal and none for an accepted link.
    refused += !kLinks[i].accepted;
  }
  EXPECT_EQ(capture.lines().size(), refused);
  fake.Clear();
  EXPECT_TRUE(fake.requests().empty());
}

// A stand-in for xdg-open: waits for the test to say go (so a caller that waited for it
// would be caught), then writes its argument count and arguments.
class FakeBrowser {
 public:
  // The process id in the name keeps test processes that run at the same time out of each other's
  // directory.
  FakeBrowser() : dir_(fs::temp_directory_path() / ("pc_link_test_" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
    script_ = dir_ / "fake-open";
    // The stream is a temporary, closed at the end of this statement, so the script is complete
    // and no longer open for writing when it is run. It polls for `go` up to 300 times 0.1 s,
    // about 30 s, and then reports a blocked caller. The result is written to out.tmp and renamed,
    // so a reader that sees `out` sees all of it.
    std::ofstream(script_)
        << "#!/bin/sh\n"
        << "cd '" << dir_.string() << "' || exit 1\n"
        << "i=0; while [ ! -e go ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done\n"
        << "if [ -e go ]; then printf '%s\\n' \"$#\" \"$@\" > out.tmp;"
        << " else echo caller-blocked > out.tmp; fi\n"
        << "mv out.tmp out\n";
    fs::permissions(script_, fs::perms::owner_all);
  }
  ~FakeBrowser() { fs::remove_all(dir_); }
  std::string program() const { return script_.string(); }
  void Go() const { std::ofstream(dir_ / "go") << "1"; }
  // What the stand-in wrote, once it has run (bounded wait).
  std::string Output() const {
    // At most 600 times 50 ms, 30 s in all. If the file never appears, the result is an empty
    // string and the comparison in the test fails.
    for (int i = 0; i < 600 && !fs::exists(dir_ / "out"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream in(dir_ / "out");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  fs::path dir_;
  fs::path script_;
};

TEST(LinkOpener, StartsTheLauncherWithTheLinkAsOneArgumentAndDoesNotWait) {
  FakeBrowser browser;
  XdgLinkOpener opener(browser.program());
  const std::string link = "https://ok.example/a;b$(touch${IFS}pwned)`id`&c|d";
  ASSERT_TRUE(opener.Open(link));
  browser.Go();
  // The leading 1 is the argument count. A shell on the way would have split the link at ; or & or
  // expanded the $(...) part, changing the count or the text.
  EXPECT_EQ(browser.Output(), "1\n" + link + "\n");
}

TEST(LinkOpener, RefusedLinksAndMissingLaunchersReturnFalse) {
  LogCapture capture;
  XdgLinkOpener missing("/nonexistent/pc-no-such-opener");
  // This link is acceptable, so the false comes from the failed launch and is logged as an error;
  // the file link below is refused with a warning instead.
  EXPECT_FALSE(missing.Open("https://ok.example"));
  EXPECT_TRUE(AnyLineContains(capture, LogLevel::Error, "pc-no-such-opener"));
  EXPECT_FALSE(missing.Open("file:///etc/passwd"));
  EXPECT_TRUE(AnyLineContains(capture, LogLevel::Warning, "file:///etc/passwd"));
}

}  // namespace
}  // namespace pc
