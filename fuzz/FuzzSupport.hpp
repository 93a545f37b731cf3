#pragma once
// Shared by the fuzz targets: quiet logging (a fuzzer runs millions of inputs, and bad content
// is meant to log) and the input as text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.hpp"

namespace pc::fuzz {

inline void Quiet() {
  log::SetEchoToStderr(false);
}

inline std::string_view Text(const uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace pc::fuzz

// Every target starts quiet.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pc::fuzz::Quiet();
  return 0;
}
