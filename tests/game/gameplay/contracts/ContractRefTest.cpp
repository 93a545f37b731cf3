// Handles through a contract: they reach the component that was wired and read as empty
// once it is gone, however it goes, on the real engine frame.
#include "game/gameplay/contracts/ContractRef.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/gameplay/contracts/CarBoarding.hpp"
#include "game/gameplay/contracts/MissionClock.hpp"
#include "game/gameplay/contracts/MissionFinish.hpp"

namespace pc {
namespace {

// Step in seconds passed to RunFrames, so the one frame run before and after each ending lasts
// 0.02 s.
constexpr double kDt = 0.02;

// A component with two contracts and state of its own before them, so that the contracts
// sit at other addresses than the component.
class Both final : public Component, public MissionFinish, public CarBoarding {
 public:
  PC_COMPONENT(Both)
  std::string padding = "state before the contracts";
  // Each handler appends its own word with a trailing space, so one string comparison proves which
  // handlers ran and in what order.
  void GorevBitti() override { calls += "done "; }
  void Continue() override { calls += "continue "; }
  void DurumDegistir() override { calls += "board "; }
  void ArabadanIn() override { calls += "leave "; }
  std::string calls;
};

// Owns a clock, as the scene manager does.
class ClockOwner final : public Component {
 public:
  PC_COMPONENT(ClockOwner)
  MissionClock clock;
};

// Calls alternate between the two handles and must land in the same object's string. A handle that
// kept the component's address without adjusting it to the contract's base would call through the
// wrong part of the object.
TEST(ContractRefTest, ReachesTheWiredComponentThroughEachOfItsContracts) {
  Engine engine;
  Both& both = engine.CreateObject("Both").Add<Both>();
  const ContractRef<MissionFinish> finish = &both;
  const ContractRef<CarBoarding> boarding = &both;
  finish->GorevBitti();
  boarding->DurumDegistir();
  finish->Continue();
  boarding->ArabadanIn();
  EXPECT_EQ(both.calls, "done board continue leave ");
  // component() leads back from the contract to the whole component, so both handles give the same
  // address although their contracts sit at different ones.
  EXPECT_EQ(finish.component(), &both);
  EXPECT_EQ(boarding.component(), &both);
  EXPECT_FALSE(ContractRef<MissionFinish>()) << "nothing wired";
  // The cast gives the null pointer the component's type, so this goes through the same conversion
  // as a real component, and must still read as empty.
  EXPECT_FALSE(ContractRef<MissionFinish>(static_cast<Both*>(nullptr)));
}

// One way for a component to go. The name becomes the test's suffix, and the function receives the
// object that holds both components.
struct EndCase {
  const char* name;
  std::function<void(Engine&, SceneObject& holder)> end;
};

class ContractRefEndTest : public ::testing::TestWithParam<EndCase> {};

// Fills all the handles, lets the case end their target and runs a frame before looking, because a
// scene load takes effect at a frame's end and not inside the call.
TEST_P(ContractRefEndTest, ReadsEmptyOnceTheComponentIsGone) {
  Engine engine;
  // Registered for every case, though only SceneReplaced loads it.
  engine.RegisterScene("Next", [](Scene& s) { s.CreateObject("Other"); });
  SceneObject& parent = engine.CreateObject("Parent");
  SceneObject& holder = engine.CreateObject("Holder", &parent);
  Both& both = holder.Add<Both>();
  MissionClock& clock = holder.Add<ClockOwner>().clock;
  ContractRef<MissionFinish> finish = &both;
  ContractRef<CarBoarding> boarding = &both;
  // The clock is a plain member of its owner and not a component itself, so this handle has to
  // follow the owner's lifetime.
  Ref<MissionClock> clockRef = &clock;
  engine.RunFrames(1, kDt);
  // Without this check the expectations below would also pass for handles that had never been
  // filled.
  ASSERT_TRUE(finish && boarding && clockRef);

  GetParam().end(engine, holder);
  engine.RunFrames(1, kDt);
  EXPECT_FALSE(finish);
  EXPECT_EQ(finish.get(), nullptr);
  EXPECT_EQ(finish.component(), nullptr);
  EXPECT_FALSE(boarding);
  EXPECT_FALSE(clockRef) << "the clock ends with its owner";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ContractRefEndTest,
    ::testing::Values(
        EndCase{"ComponentDestroyed",
                [](Engine& e, SceneObject& o) {
                  // Both components go while the object stays. The owner has to be destroyed too,
                  // since the shared test also expects the clock handle to be empty.
                  e.Destroy(o.Get<Both>());
                  e.Destroy(o.Get<ClockOwner>());
                }},
        EndCase{"ObjectDestroyed", [](Engine& e, SceneObject& o) { e.Destroy(&o); }},
        EndCase{"ParentDestroyed", [](Engine& e, SceneObject& o) { e.Destroy(o.parent()); }},
        EndCase{"SceneReplaced", [](Engine& e, SceneObject&) { e.LoadScene("Next"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContractRefTest, ResetForgetsTheComponentWhichLivesOn) {
  Engine engine;
  Both& both = engine.CreateObject("Both").Add<Both>();
  ContractRef<MissionFinish> finish = &both;
  finish.reset();
  EXPECT_FALSE(finish);
  // A new handle made from the same component still finds its contract, which shows that reset()
  // emptied the handle and left the component alone.
  EXPECT_EQ(ContractRef<MissionFinish>(&both).get(), static_cast<MissionFinish*>(&both));
}

}  // namespace
}  // namespace pc
