#pragma once
// Opens a web link in the player's browser. Only plain http(s) links are opened; anything
// else is refused with a warning, so a link from data can never run a program or open a
// local file. Main thread.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pc {

// True for "http://" or "https://" (scheme in any case) followed by a non-empty host, with
// every byte printable ASCII: no spaces, control characters or raw non-ASCII (links must be
// percent-encoded).
bool IsOpenableLink(std::string_view url);
// IsOpenableLink, logging a warning that names a refused link (escaped).
bool AcceptLink(std::string_view url);

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // True when the link was accepted and handed to the browser launcher. Never blocks on
  // the launcher.
  virtual bool Open(std::string_view url) = 0;
};

// Starts `program url` (xdg-open by default) directly, without a shell, in its own process
// group with stdin and stdout on /dev/null; a detached thread reaps it.
class XdgLinkOpener final : public LinkOpener {
 public:
  explicit XdgLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  bool Open(std::string_view url) override;

 private:
  std::string program_;
};

// Records every request and applies the same validation as the real opener.
class FakeLinkOpener final : public LinkOpener {
 public:
  struct Request {
    std::string url;
    bool accepted;
  };
  bool Open(std::string_view url) override {
    const bool ok = AcceptLink(url);
    requests_.push_back({std::string(url), ok});
    return ok;
  }
  const std::vector<Request>& requests() const { return requests_; }
  void Clear() { requests_.clear(); }

 private:
  std::vector<Request> requests_;
};

}  // namespace pc
