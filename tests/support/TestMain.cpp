// Test binaries link gtest_main; this file keeps the support library non-empty and
// silences the stderr echo of the game log so test output stays readable.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"

namespace {
struct QuietLog : ::testing::Environment {
  void SetUp() override { pc::log::SetEchoToStderr(false); }
};
const auto* const kQuiet = ::testing::AddGlobalTestEnvironment(new QuietLog);
}  // namespace
