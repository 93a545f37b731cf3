#pragma once
// The automation commands that set up and observe a test's world (docs/automation.md):
//
//   children PATH                       the object's children: name, whether each is active
//   count name|type|tag VALUE [--inactive]   objects by name, component type or tag
//   set PATH COMPONENT FIELD VALUE      writes a settable field (Component::Settable)
//   sounds                              the sounds started since the last `sounds`
//   device ...                          the fake device services of a headless run
//
// Kept apart from ScriptRunner's own commands; the runner hands a command here first.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pc {

class Engine;

class FixtureCommands {
 public:
  explicit FixtureCommands(Engine& engine) : engine_(engine) {}
  // The answer when a[0] names one of these commands; nothing when it does not.
  std::optional<nlohmann::json> Run(const std::vector<std::string>& a);

 private:
  using Args = std::vector<std::string>;
  nlohmann::json Children(const Args& a);
  nlohmann::json Count(const Args& a);
  nlohmann::json Set(const Args& a);
  nlohmann::json Sounds(const Args& a);
  nlohmann::json Device(const Args& a);  // DeviceCommand.cpp

  Engine& engine_;
  uint64_t nextSound_ = 0;  // the serial of the first start the next `sounds` returns
};

}  // namespace pc
