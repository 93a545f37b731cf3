// Patrol City: entry point. Everything else lives in runtime/ and below.
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/Game.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const pc::ParsedOptions parsed = pc::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "patrolcity: %s\n\n%s", parsed.error.c_str(), pc::kUsage);
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(pc::kUsage, stdout);
    return 0;
  }
  pc::Game game(parsed.options);
  const int rc = parsed.options.headless ? game.RunHeadless() : game.RunWindowed();
  const int closed = game.Close();  // the last save: its failure is the run's too
  return rc != 0 ? rc : closed;
}
