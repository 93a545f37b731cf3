/*
 * Picks the directory for game data and keeps it to one running game at a time. The choice falls
 * through from environment variables to the account's home directory and creates nothing on disk,
 * so the directory must exist before Acquire is called. Acquire opens the lock file, tries the
 * flock without waiting and hands the descriptor to a DataDirectoryLock, whose destructor closes
 * it.
 */
#include "engine/store/DataDirectory.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/core/Log.hpp"

namespace pc {
namespace {
std::string_view Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string_view(v) : std::string_view();
}
}  // namespace

std::filesystem::path DefaultDataDirectory() {
  if (std::string_view dir = Env("PATROLCITY_DATA_DIR"); !dir.empty()) return dir;
  // Relative XDG paths are to be ignored, as the base-directory convention says.
  if (std::string_view xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
    return std::filesystem::path(xdg) / "patrolcity";
  }
  std::string_view home = Env("HOME");
  if (home.empty()) {
    // The view points into storage that getpwuid may reuse, so it must be copied into the path
    // below before another account lookup.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  if (home.empty()) {
    log::Warning("no home directory is known; keeping game data in ./patrolcity");
    return "patrolcity";
  }
  return std::filesystem::path(home) / ".local" / "share" / "patrolcity";
}

DataDirectoryLock::Result DataDirectoryLock::Acquire(const std::filesystem::path& dir) {
  Result r;
  const std::filesystem::path file = dir / kLockFileName;
  // No O_TRUNC, since the file may hold the current holder's process id. Without O_CLOEXEC a
  // program started by exec would share the descriptor and could keep the lock alive.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    r.error =
        fmt::format("cannot create the lock file {}: {}", file.string(), std::strerror(errno));
    return r;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved now, because pread and close may overwrite errno.
    const int err = errno;
    char pid[32] = {};
    const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
    ::close(fd);
    if (err == EWOULDBLOCK) {
      r.heldByOther = true;
      std::string holder(pid, n > 0 ? static_cast<std::size_t>(n) : 0);
      while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
      r.error = fmt::format("another Patrol City{} is already running on the data directory {}",
                            holder.empty() ? "" : " (process " + holder + ")", dir.string());
    } else {
      r.error = fmt::format("cannot lock {}: {}", file.string(), std::strerror(err));
    }
    return r;
  }
  // Who holds it, for the message the next instance shows. Best effort: the lock is the flock.
  const std::string pid = fmt::format("{}\n", ::getpid());
  // Emptying first prevents a leftover tail: 99 written over 12345 would leave 45 on a second
  // line.
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    log::Warningf("could not write the process id into {}", file.string());
  }
  r.lock.reset(new DataDirectoryLock(fd));
  return r;
}

DataDirectoryLock::~DataDirectoryLock() {
  ::close(fd_);  // releases the flock
}

}  // namespace pc
