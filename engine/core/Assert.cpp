/*
 * Routes failed assertions through one replaceable, process-wide handler.
 */
#include "engine/core/Assert.hpp"

#include <cstdlib>

#include "engine/core/Log.hpp"

namespace pc {
namespace {
AssertHandler& Handler() {
  // Built on first use, so it is ready even during static initialisation.
  static AssertHandler h = [](std::string_view expr, std::string_view msg, std::string_view file,
                              int line) {
    log::Errorf("assertion failed: {} ({}) at {}:{}", expr, msg, file, line);
    std::abort();
  };
  return h;
}
}  // namespace

AssertHandler SetAssertHandler(AssertHandler h) {
  AssertHandler old = std::move(Handler());
  Handler() = std::move(h);
  return old;
}

void AssertFailed(std::string_view expr, std::string_view msg, std::string_view file, int line) {
  // If a replacement handler returns, execution carries on after the failed assertion.
  Handler()(expr, msg, file, line);
}
}  // namespace pc
