// Patrol City: entry point. Everything else lives in runtime/ and below.
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/Game.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const pc::ParsedOptions parsed = pc::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "patrolcity: %s\nRun with --help for more information.\n",
                 parsed.error.c_str());
    return 2;
  }
  if (parsed.exitNow) {
    std::fputs(parsed.output.c_str(), stdout);
    return 0;
  }
  pc::Game game(parsed.options);
  if (!game.ready()) return 2;
  const int rc = parsed.options.headless ? game.RunHeadless() : game.RunWindowed();
  const int closed = game.Close();  // the last save: its failure is the run's too
  return rc != 0 ? rc : closed;
}
