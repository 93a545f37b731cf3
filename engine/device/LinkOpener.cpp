/*
 * Validates a link's text, then starts an external program with that link as its single argument.
 * Open hands the text to AcceptLink, which asks IsOpenableLink and logs a refusal, so posix_spawnp
 * is reached only with an accepted link. The child is waited for on a detached thread, so a true
 * result means the program was started, not that a page appeared.
 */
#include "engine/device/LinkOpener.hpp"

#include "engine/core/Log.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace pc {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Printable form of a link for the log: one line, bounded length.
std::string Escaped(std::string_view url) {
  constexpr std::size_t kMaxShown = 200;
  std::string out;
  // The limit counts input bytes, not output: 200 unprintable bytes become 800 characters before
  // the "...".
  for (std::size_t i = 0; i < url.size() && i < kMaxShown; ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      out += fmt::format("\\x{:02x}", c);
    }
  }
  if (url.size() > kMaxShown) out += "...";
  return out;
}

}  // namespace

bool IsOpenableLink(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F) return false;
  }
  return !rest.substr(0, rest.find_first_of("/?#")).empty();
}

bool AcceptLink(std::string_view url) {
  if (IsOpenableLink(url)) return true;
  log::Warningf(
      "Refused to open link \"{}\": only http(s) links without spaces or control "
      "characters are opened",
      Escaped(url));
  return false;
}

bool XdgLinkOpener::Open(std::string_view url) {
  if (!AcceptLink(url)) return false;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

  // The browser gets default signal handling and mask whatever the game set, and its own
  // process group so that a Ctrl+C meant for the game does not close it.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigfillset(&defaults);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  sigset_t mask;
  sigemptyset(&mask);
  posix_spawnattr_setsigmask(&attr, &mask);
  posix_spawnattr_setpgroup(&attr, 0);
  // The values set above take effect only through these flags. Process group 0 means a new group
  // whose id is the child's own pid.
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  // argv needs writable, null-terminated strings, and a string_view promises neither, hence the
  // local copies.
  std::string program = program_;
  std::string link(url);
  char* argv[] = {program.data(), link.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns its error number, so rc is described here and not errno.
  if (rc != 0) {
    log::Errorf("Cannot start {} to open \"{}\": {}", program_, link, std::strerror(rc));
    return false;
  }
  // The pid is captured by value because the thread outlives this call. Without the wait, a
  // finished child would stay a zombie; a wait interrupted by a signal is repeated.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace pc
