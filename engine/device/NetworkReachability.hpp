#pragma once
// Whether the machine is on a network at all (an interface other than loopback is up and
// has an address). It says nothing about a particular server being there. Each call
// walks the interface list, so ask when a screen opens, not every frame. Main thread.
struct ifaddrs;

namespace pc {

class NetworkReachability {
 public:
  virtual ~NetworkReachability() = default;
  virtual bool Reachable() const = 0;
};

// True when some entry of the list is an up, non-loopback interface with an IPv4 or
// IPv6 address.
bool AnyInterfaceReachable(const ifaddrs* list);

class LinuxNetworkReachability final : public NetworkReachability {
 public:
  // False (with a warning) when the interface list cannot be read.
  bool Reachable() const override;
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
