/*
 * Decides reachability from the system's interface list: CheckQuietly reads the list and reports
 * failure as text, and Reachable adds the logging.
 */
#include "engine/device/NetworkReachability.hpp"

#include "engine/core/Log.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace pc {

bool AnyInterfaceReachable(const ifaddrs* list) {
  for (const ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
    if ((i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0) continue;
    // An entry may carry no address, so this must come before sa_family is read. Entries of other
    // families are passed over, and a later entry can still give true.
    if (i->ifa_addr == nullptr) continue;
    const int family = i->ifa_addr->sa_family;
    if (family == AF_INET || family == AF_INET6) return true;
  }
  return false;
}

bool LinuxNetworkReachability::CheckQuietly(std::string& problem) const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    char buffer[256];
    // The GNU strerror_r, safe off the main thread.
    problem = std::string("cannot list interfaces: ") + strerror_r(errno, buffer, sizeof buffer);
    return false;
  }
  const bool reachable = AnyInterfaceReachable(list);
  freeifaddrs(list);
  return reachable;
}

bool LinuxNetworkReachability::Reachable() const {
  // CheckQuietly writes to this only on failure, so it must start empty for the test below.
  std::string problem;
  const bool reachable = CheckQuietly(problem);
  if (!problem.empty()) log::Warningf("Network check: {}", problem);
  return reachable;
}

}  // namespace pc
