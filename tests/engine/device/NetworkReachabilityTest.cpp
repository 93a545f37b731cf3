/*
 * Tests the rule that decides from a list of network interfaces whether the machine counts as
 * online. Hand-built ifaddrs chains go straight into the rule, so its cases do not depend on the
 * network of the machine running them. The Linux service is only asked twice for the same answer,
 * and the fake must repeat what it was set to.
 */
#include "engine/device/NetworkReachability.hpp"

#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <vector>

namespace pc {
namespace {

// Builds an interface list the way getifaddrs links it.
class InterfaceList {
 public:
  void Add(const char* name, unsigned flags, int family) {
    auto& e = entries_.emplace_back();
    e.addr.ss_family = static_cast<sa_family_t>(family);
    e.ifa.ifa_name = const_cast<char*>(name);
    e.ifa.ifa_flags = flags;
    // A negative family stands for an interface without an address, which getifaddrs reports as a
    // null ifa_addr.
    e.ifa.ifa_addr = family < 0 ? nullptr : reinterpret_cast<sockaddr*>(&e.addr);
  }
  // Pointers are set here, after the last Add(), because a growing vector moves its entries and
  // would leave earlier ones dangling. The result is valid until the next Add() or the end of the
  // list; an empty list gives null.
  const ifaddrs* Head() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      entries_[i].ifa.ifa_next = i + 1 < entries_.size() ? &entries_[i + 1].ifa : nullptr;
      if (entries_[i].ifa.ifa_addr != nullptr) {
        entries_[i].ifa.ifa_addr = reinterpret_cast<sockaddr*>(&entries_[i].addr);
      }
    }
    return entries_.empty() ? nullptr : &entries_[0].ifa;
  }

 private:
  struct Entry {
    ifaddrs ifa{};
    sockaddr_storage addr{};
  };
  std::vector<Entry> entries_;
};

TEST(NetworkReachability, NeedsAnUpNonLoopbackInterfaceWithAnIpAddress) {
  struct Iface {
    unsigned flags;
    int family;  // -1: no address
  };
  struct Case {
    const char* what;
    std::vector<Iface> ifaces;
    bool reachable;
  };
  const unsigned up = IFF_UP | IFF_RUNNING;
  // The IPv4 case puts a loopback and a link-layer entry before the good one, so the scan has to
  // go on past entries that do not count.
  const Case cases[] = {
      {"no interfaces", {}, false},
      {"loopback only", {{up | IFF_LOOPBACK, AF_INET}, {up | IFF_LOOPBACK, AF_INET6}}, false},
      {"ethernet down", {{IFF_BROADCAST, AF_INET}}, false},
      {"up without an address", {{up, -1}}, false},
      {"up with a link-layer address only", {{up, AF_PACKET}}, false},
      {"up with IPv4", {{up | IFF_LOOPBACK, AF_INET}, {up, AF_PACKET}, {up, AF_INET}}, true},
      {"up with IPv6", {{up, AF_INET6}}, true},
  };
  for (const Case& c : cases) {
    InterfaceList list;
    // Each interface has the same name, so loopback can be told only by its flag.
    for (const Iface& i : c.ifaces) list.Add("if", i.flags, i.family);
    EXPECT_EQ(AnyInterfaceReachable(list.Head()), c.reachable) << c.what;
  }
}

TEST(NetworkReachability, LinuxServiceAnswersWithoutError) {
  // Whether this machine is online is not ours to assert; reading the list must work.
  LinuxNetworkReachability real;
  const bool first = real.Reachable();
  EXPECT_EQ(real.Reachable(), first);
}

TEST(NetworkReachability, FakeReportsWhatItIsSetTo) {
  FakeNetworkReachability fake;
  EXPECT_TRUE(fake.Reachable());
  fake.Set(false);
  EXPECT_FALSE(fake.Reachable());
}

}  // namespace
}  // namespace pc
