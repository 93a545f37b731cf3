#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace pc {

// Where the game keeps its save and log: $PATROLCITY_DATA_DIR when set, else
// $XDG_DATA_HOME/patrolcity (when that is an absolute path), else
// ~/.local/share/patrolcity. A command-line flag, handled by the caller, beats all three.
// The directory may not exist yet; the store file inside it is kSaveFileName.
std::filesystem::path DefaultDataDirectory();

inline constexpr const char* kSaveFileName = "save.db";
inline constexpr const char* kLockFileName = "patrolcity.lock";

// Holds a data directory for one running game, so that two games never write over each
// other's progress: an exclusive flock on kLockFileName inside it, which also records the
// holder's process id. Released when this goes, and by the system however the process ends
// (a kill included), so a stale lock file never keeps the game out.
class DataDirectoryLock {
 public:
  struct Result {
    std::unique_ptr<DataDirectoryLock> lock;  // null when not held
    bool heldByOther = false;                 // another process holds the directory
    std::string error;                        // why it is not held: for the log and the player
  };
  // Never blocks. The directory must exist.
  static Result Acquire(const std::filesystem::path& dir);
  ~DataDirectoryLock();
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

 private:
  explicit DataDirectoryLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace pc
