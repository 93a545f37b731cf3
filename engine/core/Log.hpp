#pragma once
// Game-wide logging at three levels. Lines go to the log file in the data directory
// (once OpenLogFile has run), to stderr, and to every installed LogCapture.
// Main thread only. Texts are UTF-8; Turkish messages are written as they are.
#include <fmt/format.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace log {
void Write(LogLevel level, std::string_view text);
inline void Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
inline void Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
inline void Error(std::string_view text) {
  Write(LogLevel::Error, text);
}
template <class... A>
void Infof(fmt::format_string<A...> f, A&&... a) {
  Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Warningf(fmt::format_string<A...> f, A&&... a) {
  Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Errorf(fmt::format_string<A...> f, A&&... a) {
  Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}

// The log rotates: past kLogFileBytes the file is renamed patrolcity.1.log (the older ones
// move up one) and a new one starts; kLogFilesKept old files are kept.
inline constexpr std::size_t kLogFileBytes = 5 * 1024 * 1024;
inline constexpr std::size_t kLogFilesKept = 3;
// Opens (appending) the log file; returns false and logs to stderr when it cannot.
bool OpenLogFile(const std::filesystem::path& file, std::size_t maxBytes = kLogFileBytes,
                 std::size_t keptFiles = kLogFilesKept);
void CloseLogFile();
// Stderr echo is on by default; tests and headless runs may silence it.
void SetEchoToStderr(bool on);
const char* LevelName(LogLevel level);
}  // namespace log

// Collects every line written while it lives. Captures nest; each sees every line.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  // Lines since the last call to TakeNew (or since creation).
  std::vector<LogLine> TakeNew();
  bool Contains(std::string_view text) const;
  std::size_t Count(std::string_view text) const;
  void Clear() {
    lines_.clear();
    taken_ = 0;
  }

 private:
  friend void log::Write(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
  std::size_t taken_ = 0;
};

}  // namespace pc
