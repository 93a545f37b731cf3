// The command line as main() parses it: arguments separated by NUL bytes.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.hpp"
#include "runtime/Options.hpp"

// Every NUL closes an argument, so two in a row give an empty one; a tail without a NUL counts
// only if it holds something.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string cur;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += static_cast<char>(data[i]);
    }
  }
  if (!cur.empty()) args.push_back(std::move(cur));
  const pc::ParsedOptions p = pc::ParseOptions(args);
  if (p.error.empty()) {
    const pc::Options& o = p.options;
    // The frame time test is a negated range, so a NaN, which fails both comparisons, aborts too.
    if (!(o.frameTime > 0 && o.frameTime <= 1) || o.width < 64 || o.height < 64) std::abort();
  }
  return 0;
}
