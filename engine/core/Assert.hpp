#pragma once
// Asserts for broken invariants. The handler can be replaced (tests make it throw).
#include <functional>
#include <string_view>

namespace pc {
using AssertHandler = std::function<void(std::string_view expr, std::string_view msg,
                                         std::string_view file, int line)>;
// Installs a handler and returns the previous one. The default logs an error and aborts.
AssertHandler SetAssertHandler(AssertHandler h);
void AssertFailed(std::string_view expr, std::string_view msg, std::string_view file, int line);
}  // namespace pc

#define PC_ASSERT(expr, msg)                                           \
  do {                                                                 \
    if (!(expr)) ::pc::AssertFailed(#expr, (msg), __FILE__, __LINE__); \
  } while (0)
