/*
 * Sends each log line to up to three places: the spdlog file, stderr and the installed captures.
 * One function-local state holds the open file, the echo switch and the list of captures, and
 * Write reads it on each call. Opening or closing the file therefore takes effect from the next
 * line, and a capture receives lines only between its constructor and destructor.
 */
#include "engine/core/Log.hpp"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace pc {
namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> file;
  bool echo = true;
  // Not owned: each capture adds itself when constructed and removes itself when destroyed.
  std::vector<LogCapture*> captures;
};

LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

namespace log {

void Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  // The text goes in as an argument, not as the format, so braces in a message are printed as they
  // are.
  if (s.file) s.file->log(ToSpd(level), "{}", text);
  if (s.echo) fmt::print(stderr, "[{}] {}\n", LevelName(level), text);
  for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
}

bool OpenLogFile(const std::filesystem::path& file, std::size_t maxBytes, std::size_t keptFiles) {
  try {
    // A bare file name has no parent directory to create.
    if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path());
    // Appends to the current file; at maxBytes it becomes file.1 (file.1 becomes file.2 ...)
    // and the oldest beyond keptFiles goes.
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), maxBytes,
                                                                       keptFiles, false);
    auto logger = std::make_shared<spdlog::logger>("patrolcity", sink);
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    logger->set_level(spdlog::level::info);
    // Info is the lowest level written, so each line is flushed at once and survives a later crash
    // of the game.
    logger->flush_on(spdlog::level::info);
    // Reached only when nothing above threw, so a failed open leaves the previous log file in use.
    State().file = std::move(logger);
    return true;
  } catch (const std::exception& e) {
    fmt::print(stderr, "[error] cannot open log file {}: {}\n", file.string(), e.what());
    return false;
  }
}

void CloseLogFile() {
  State().file.reset();
}
void SetEchoToStderr(bool on) {
  State().echo = on;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace log

LogCapture::LogCapture() {
  State().captures.push_back(this);
}
LogCapture::~LogCapture() {
  auto& c = State().captures;
  // Searches by address, so captures may end in any order.
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<LogLine> LogCapture::TakeNew() {
  // With five lines held and taken_ at 3, this copies the last two; the lines stay stored for
  // lines() and Count.
  std::vector<LogLine> out(lines_.begin() + static_cast<std::ptrdiff_t>(taken_), lines_.end());
  taken_ = lines_.size();
  return out;
}

bool LogCapture::Contains(std::string_view text) const {
  return Count(text) > 0;
}

std::size_t LogCapture::Count(std::string_view text) const {
  // Compares whole texts, so part of a message does not match.
  return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(),
                                                [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace pc
