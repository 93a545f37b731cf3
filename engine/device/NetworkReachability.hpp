#pragma once
// Whether the machine is on a network at all (an interface other than loopback is up and
// has an address). It says nothing about a particular server being there. Each call
// walks the interface list, so ask when a screen opens, not every frame; a screen that
// asks again and again goes through a NetworkWatch, which keeps a check that may block off
// the main thread. Main thread, except CheckQuietly where MayBlock says so.
#include <string>

struct ifaddrs;

namespace pc {

class NetworkReachability {
 public:
  virtual ~NetworkReachability() = default;
  // Logs a warning when it cannot tell (and then answers false).
  virtual bool Reachable() const = 0;
  // Whether a check can keep its caller waiting (it asks the system).
  virtual bool MayBlock() const { return false; }
  // Reachable without logging: why it could not tell goes into `problem`. A service that
  // MayBlock answers this from any thread.
  virtual bool CheckQuietly(std::string& problem) const {
    (void)problem;
    return Reachable();
  }
};

// True when some entry of the list is an up, non-loopback interface with an IPv4 or
// IPv6 address.
bool AnyInterfaceReachable(const ifaddrs* list);

class LinuxNetworkReachability final : public NetworkReachability {
 public:
  // False (with a warning) when the interface list cannot be read.
  bool Reachable() const override;
  bool MayBlock() const override { return true; }
  bool CheckQuietly(std::string& problem) const override;
};

class FakeNetworkReachability final : public NetworkReachability {
 public:
  explicit FakeNetworkReachability(bool reachable = true) : reachable_(reachable) {}
  void Set(bool reachable) { reachable_ = reachable; }
  bool Reachable() const override { return reachable_; }

 private:
  bool reachable_;
};

}  // namespace pc
