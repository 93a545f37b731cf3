/*
 * Each recorder appends its id and the hook's name, such as "A.start", to a journal it shares by
 * reference with other recorders. One list therefore holds the calls of several components in the
 * order they arrived, and a test queries it by prefix, position or count.
 */
#pragma once
// A component that records every step it receives, for tests of the engine's order.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/SceneObject.hpp"

namespace pc::test {

struct Journal {
  std::vector<std::string> calls;
  void Add(std::string s) { calls.push_back(std::move(s)); }
  // The calls with this prefix, in order ("A." gives every call of A).
  std::vector<std::string> Of(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
  // Gives the first exact match, or -1 when absent, which compares as earlier than any real
  // position.
  int IndexOf(const std::string& call) const {
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i] == call) return static_cast<int>(i);
    return -1;
  }
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
};

class Recorder : public Component {
 public:
  PC_COMPONENT(Recorder)
  Recorder(Journal& j, std::string id, uint8_t steps = kFrameStep | kFixedStep | kLateFrameStep)
      : journal(j), id(std::move(id)) {
    UseSteps(steps);
  }
  // Held by reference, so the journal must outlive the recorder, including its OnDestroy.
  Journal& journal;
  std::string id;

  void OnCreate() override { journal.Add(id + ".create"); }
  void OnEnable() override { journal.Add(id + ".enable"); }
  void OnStart() override { journal.Add(id + ".start"); }
  void OnFrame() override { journal.Add(id + ".frame"); }
  void OnFixedStep() override { journal.Add(id + ".fixed"); }
  void OnLateFrame() override { journal.Add(id + ".late"); }
  void OnDisable() override { journal.Add(id + ".disable"); }
  void OnDestroy() override { journal.Add(id + ".destroy"); }
  void OnTriggerEnter(const TriggerEvent&) override { journal.Add(id + ".triggerEnter"); }
};

}  // namespace pc::test
