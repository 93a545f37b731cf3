#pragma once
// The crash handler: on SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT it writes the signal and
// a symbolised backtrace (backward-cpp over libdw: function, file and line of each frame)
// to a crash report crash-YYYYMMDD-HHMMSS.txt in the data directory, appends the same
// lines to the log file and to standard error, leaves a note for the next start, and then
// lets the signal take its usual course (the process dies of it, a core may be written).
//
// The handler runs on its own stack, so a stack overflow is reported too. It allocates
// while it symbolises, which a signal handler should not: the process is lost anyway, and
// a report is worth the risk. Install once, from the main thread, after the log is open.
#include <filesystem>
#include <optional>
#include <string>

namespace pc {

struct CrashHandlerSettings {
  std::filesystem::path reportDirectory;  // where crash-*.txt and the note go
  std::filesystem::path logFile;          // the report is appended here too; empty: not
  std::string version;                    // written at the top of the report
};

// False (with a warning) when the signal handlers could not be set.
bool InstallCrashHandler(const CrashHandlerSettings& settings);

// The report the last run left, if it crashed; the note is removed, so each report is
// told of once.
std::optional<std::filesystem::path> TakeLastCrashReport(
    const std::filesystem::path& reportDirectory);

inline constexpr const char* kCrashNoteName = "last-crash.txt";

}  // namespace pc
