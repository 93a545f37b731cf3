/*
 * Sets up and inspects the files the store tests work on, going round the store itself. The SQL
 * helpers open and close their own connection on each call, so they see only what has been
 * committed to the file. The scoped guards change the rights or limits of the running test when
 * constructed and put them back when destroyed, so a store must be used inside their scope to feel
 * them. Their constructors do not throw on failure; a test has to check ok() before relying on
 * one.
 */
#include "tests/engine/store/StoreTestFiles.hpp"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace pc::test {

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "pc-store-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
  // buffer, which then holds the final path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

// Uses the error_code overloads throughout, as an exception leaving a destructor would end the
// test run.
TempDir::~TempDir() {
  std::error_code ec;
  // Tests make directories read-only; give write access back so everything can go.
  for (auto it = fs::recursive_directory_iterator(path_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_directory(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  // The walk above yields only what is inside the directory, not the directory itself.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

// A file that cannot be opened gives an empty string, just like an empty file.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The standard fixes the output of mt19937 for a given seed, so a failing case can be repeated.
std::string RandomBytes(std::size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xff);
  return s;
}

std::string ListDirectory(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // Directory iteration has no set order; sorting lets tests compare the whole listing with a
  // literal.
  std::sort(names.begin(), names.end());
  std::string out;
  for (const auto& n : names) out += n + "\n";
  return out;
}

void RawExec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // ASSERT_EQ returns from the function, which is allowed only where the return type is void;
  // RawQuery has to use EXPECT_EQ.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << " in " << sql;
  sqlite3_free(err);
  EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

std::string RawQuery(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out;
  // Opened read-only, so a missing file is an error and is not created by the query.
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  // Has no captures, so it converts to the C callback SQLite expects, and the output string
  // travels through the void pointer. Values arrive as C strings, so a blob is cut at its first
  // NUL. Returning anything but 0 would stop the query.
  auto row = [](void* o, int n, char** values, char**) {
    auto& s = *static_cast<std::string*>(o);
    for (int i = 0; i < n; ++i) s += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
    s += "\n";
    return 0;
  };
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), row, &out, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
  return out;
}

namespace {
constexpr uint32_t kOverrideCaps =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);  // Both below 32: word 0.

// Version 3 of this interface fills two 32-bit words per set, so data must point to two elements.
// The 0 in the header means the calling thread.
int CapGet(__user_cap_data_struct* data) {
  __user_cap_header_struct hdr{_LINUX_CAPABILITY_VERSION_3, 0};
  return static_cast<int>(syscall(SYS_capget, &hdr, data));
}
int CapSet(__user_cap_data_struct* data) {
  __user_cap_header_struct hdr{_LINUX_CAPABILITY_VERSION_3, 0};
  return static_cast<int>(syscall(SYS_capset, &hdr, data));
}
}  // namespace

ScopedNoPermissionOverride::ScopedNoPermissionOverride() {
  __user_cap_data_struct data[2] = {};
  if (CapGet(data) != 0) return;
  saved_[0] = data[0].effective;
  saved_[1] = data[1].effective;
  // Nothing to drop, as for an ordinary user: permission bits already apply, and dropped_ stays
  // false so the destructor changes nothing.
  if ((data[0].effective & kOverrideCaps) == 0) {
    ok_ = true;
    return;
  }
  // Only the effective set is reduced. The capabilities stay in the permitted set, which is what
  // allows the destructor to raise them again.
  data[0].effective &= ~kOverrideCaps;
  ok_ = dropped_ = CapSet(data) == 0;
}

ScopedNoPermissionOverride::~ScopedNoPermissionOverride() {
  if (!dropped_) return;
  __user_cap_data_struct data[2] = {};
  if (CapGet(data) != 0) std::abort();
  data[0].effective = saved_[0];
  data[1].effective = saved_[1];
  if (CapSet(data) != 0) std::abort();  // Later tests would run with the wrong rights.
}

ScopedFileSizeLimit::ScopedFileSizeLimit(rlim_t bytes) {
  if (getrlimit(RLIMIT_FSIZE, &saved_) != 0) return;
  // By default SIGXFSZ kills the process; once it is ignored, the write returns an error instead.
  savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = saved_;
  // Only the soft limit moves, since an unprivileged process could not raise a lowered hard limit
  // again.
  limit.rlim_cur = bytes;
  ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  // The limit goes back before the handler, so no write can meet the small limit with the signal
  // active.
  if (ok_) setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, savedHandler_);
}

}  // namespace pc::test
