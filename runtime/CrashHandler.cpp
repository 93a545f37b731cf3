/*
 * Turns a fatal signal into a written report and then lets the process die of that same signal.
 * Installation fills the shared state, loads the backtrace machinery and provides a signal stack
 * while the process is still healthy; the handler later only reads that state. It writes the
 * report, the log, standard error and finally a small note holding the report's path. The next run
 * takes that note, which is how a crash is noticed after a restart.
 */
#include "runtime/CrashHandler.hpp"

#include <fcntl.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <backward.hpp>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Log.hpp"

namespace pc {
namespace {

// SIGABRT also covers failed assertions and uncaught exceptions, since both end in abort().
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Symbolising with libdw takes far more than the default signal stack.
constexpr std::size_t kAltStackSize = 1 << 20;

struct State {
  std::string reportDirectory;
  std::string logFile;
  std::string version;
  std::vector<char> altStack;
};

// Built on first use, which is the installation, so the handler finds it ready. The signal stack
// lives here because the kernel keeps its address for as long as the handlers may run.
State& Settings() {
  static State state;
  return state;
}

std::atomic<bool> handling{false};

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV (segmentation fault)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (aborted)";
  }
  return "unknown signal";
}

// The program counter saved at the signal lets the trace begin at the faulting code and not inside
// the handler. On other processors the null result makes the handler trace from where it stands.
void* FaultingInstruction(void* context) {
  auto* uc = static_cast<ucontext_t*>(context);
#if defined(__x86_64__)
  return reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return reinterpret_cast<void*>(uc->uc_mcontext.pc);
#else
  (void)uc;
  return nullptr;
#endif
}

// A write may take only part of the text: if 60 of 100 bytes go out, the next turn sends the other
// 40. Interrupted calls are repeated; any other failure drops the rest, as there is nobody to
// tell.
void WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void AppendTo(const std::string& file, const std::string& text, bool truncate) {
  if (file.empty()) return;
  const int fd =
      ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND), 0644);
  if (fd < 0) return;
  WriteAll(fd, text);
  ::close(fd);
}

void Handler(int sig, siginfo_t* info, void* context) {
  // Leaves at once with the shell's code for death by signal, for example 128 + 11 = 139 for
  // SIGSEGV, and runs no exit handlers.
  if (handling.exchange(true)) _exit(128 + sig);  // a crash while reporting one
  const State& s = Settings();

  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32], when[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &tm);
  std::string report = s.reportDirectory + "/crash-" + stamp + ".txt";
  // A second crash within the same second gets the suffix -2, the next -3, and so on up to -99,
  // which is overwritten if it exists too.
  for (int n = 2; ::access(report.c_str(), F_OK) == 0 && n < 100; ++n)
    report = s.reportDirectory + "/crash-" + stamp + "-" + std::to_string(n) + ".txt";

  std::ostringstream trace;
  {
    backward::StackTrace st;
    if (void* pc = FaultingInstruction(context))
      st.load_from(pc, 48, context, info ? info->si_addr : nullptr);
    else
      st.load_here(48, context, info ? info->si_addr : nullptr);
    backward::Printer printer;
    printer.address = true;
    printer.snippet = false;
    printer.color_mode = backward::ColorMode::never;
    printer.print(st, trace);
  }

  char head[512];
  std::snprintf(head, sizeof head, "Patrol City %s crashed: signal %d, %s, at address %p\n",
                s.version.c_str(), sig, SignalName(sig), info ? info->si_addr : nullptr);
  const std::string body = std::string(head) + trace.str();

  AppendTo(report, std::string("Time: ") + when + "\n" + body, true);
  // The log keeps its own line format; the backtrace follows as it is.
  AppendTo(s.logFile,
           std::string(when) + ".000 [error] Crash: " + head + std::string(when) +
               ".000 [error] Crash report: " + report + "\n" + trace.str(),
           false);
  WriteAll(STDERR_FILENO, "[error] " + body + "[error] The crash report is " + report + "\n");
  // Written last, so the note names a report whose writing has already been attempted.
  AppendTo(s.reportDirectory + "/" + kCrashNoteName, report + "\n", true);

  // Die of the signal as if there were no handler.
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

bool InstallCrashHandler(const CrashHandlerSettings& settings) {
  State& s = Settings();
  s.reportDirectory = settings.reportDirectory.string();
  s.logFile = settings.logFile.string();
  s.version = settings.version;
  // Resolvers and printers load lazily; warm them up now, while nothing is broken.
  {
    backward::StackTrace st;
    st.load_here(4);
    backward::TraceResolver resolver;
    resolver.load_stacktrace(st);
  }
  // Done once: resizing on a second installation could move the buffer while the kernel still
  // holds the old address. The stack serves just the thread that makes this call.
  if (s.altStack.empty()) {
    s.altStack.resize(kAltStackSize);
    stack_t ss{};
    ss.ss_sp = s.altStack.data();
    ss.ss_size = s.altStack.size();
    if (sigaltstack(&ss, nullptr) != 0)
      log::Warningf("Crash handler: no signal stack ({})", std::strerror(errno));
  }
  bool ok = true;
  for (int sig : kSignals) {
    struct sigaction sa {};
    sa.sa_sigaction = &Handler;
    // SA_ONSTACK lets a stack overflow be reported, as the normal stack has no room left.
    // SA_NODEFER keeps the signal unblocked, so a second fault reaches the `handling` test and the
    // final raise takes effect immediately.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    if (sigaction(sig, &sa, nullptr) != 0) ok = false;
  }
  if (!ok) log::Warning("Crash handler: some signal handlers could not be set");
  return ok;
}

std::optional<std::filesystem::path> TakeLastCrashReport(
    const std::filesystem::path& reportDirectory) {
  const std::filesystem::path note = reportDirectory / kCrashNoteName;
  std::ifstream in(note);
  if (!in) return std::nullopt;
  std::string report;
  std::getline(in, report);
  in.close();
  std::error_code ec;
  // Removing the note makes each crash be offered once; an empty note is removed as well but
  // yields no path.
  std::filesystem::remove(note, ec);
  if (report.empty()) return std::nullopt;
  return std::filesystem::path(report);
}

}  // namespace pc
