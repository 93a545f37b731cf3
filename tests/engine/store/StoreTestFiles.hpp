#pragma once
// File helpers for the store tests: a temporary directory, whole-file reads and writes, and
// two ways to make the file system refuse writes that also work when the tests run as root.
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pc::test {

// A fresh directory under the system temp directory, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
// Deterministic pseudo-random bytes.
std::string RandomBytes(std::size_t n, uint32_t seed);
// Names of the entries directly inside dir, sorted.
std::string ListDirectory(const std::filesystem::path& dir);

// Runs fixed SQL on the file through a plain SQLite connection (creating it if needed);
// fails the test on error. RawQuery returns every row's columns joined by '|', one row a line.
void RawExec(const std::filesystem::path& file, const std::string& sql);
std::string RawQuery(const std::filesystem::path& file, const std::string& sql);

// Permission bits only stop root once it gives up the capabilities that override them.
// While this lives the calling thread has CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH
// cleared from its effective set (for other users it changes nothing), so a directory with
// mode 0555 really is read-only. ok() is false when the capabilities could not be dropped.
class ScopedNoPermissionOverride {
 public:
  ScopedNoPermissionOverride();
  ~ScopedNoPermissionOverride();
  ScopedNoPermissionOverride(const ScopedNoPermissionOverride&) = delete;
  ScopedNoPermissionOverride& operator=(const ScopedNoPermissionOverride&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
  bool dropped_ = false;
  uint32_t saved_[2] = {0, 0};
};

// A full disk as seen by this process: writes at or beyond `bytes` into any file fail with
// EFBIG (RLIMIT_FSIZE, SIGXFSZ ignored) until this goes out of scope.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
  bool ok() const { return ok_; }

 private:
  rlimit saved_{};
  void (*savedHandler_)(int) = SIG_DFL;
  bool ok_ = false;
};

}  // namespace pc::test
