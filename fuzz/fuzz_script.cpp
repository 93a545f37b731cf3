// Automation scripts: any text, line by line, on a small scene with a store. Every command
// answers one JSON object with "ok"; none throws or runs for ever (the limits of ScriptRunner
// bound each one).
#include <cstdlib>
#include <sstream>

#include "engine/automation/ScriptRunner.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/store/PersistentStore.hpp"
#include "fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pc::MemoryStore store;
  pc::Engine engine;
  engine.SetStore(&store);
  engine.RegisterScene("Test", [](pc::Scene& s) {
    auto& ui = s.CreateObject("UI");
    s.CreateObject("Button", &ui);
    s.CreateObject("Hidden", &ui).SetActive(false);
  });
  std::ostringstream out;
  pc::ScriptRunner runner(engine, out, 0.02);
  std::istringstream in(std::string(pc::fuzz::Text(data, size)));
  std::string line;
  // A script of a few dozen commands is plenty to reach every parser path; the frame limits
  // keep each one short.
  for (int n = 0; n < 32 && std::getline(in, line); ++n) {
    const nlohmann::json j = runner.Execute(line);
    if (!j.is_object() || !j.contains("ok")) std::abort();
    if (engine.quitRequested()) break;
  }
  return 0;
}
