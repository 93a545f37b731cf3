/*
 * Supplies default walking controls for keyboard and controller as a text table, and adds them to
 * a control map that has no walking of its own.
 */
#include "engine/character/WalkBindings.hpp"

#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/input/ControlMap.hpp"
#include "engine/input/ControlTable.hpp"

namespace pc {

// Opposite keys share a control with values -1 and 1.
const std::string_view kWalkingControlTable = R"(
# control  source  value  input
moveX      key     -1     Left
moveX      key     -1     A
moveX      key      1     Right
moveX      key      1     D
moveY      key      1     Up
moveY      key      1     W
moveY      key     -1     Down
moveY      key     -1     S
run        key      1     Left Shift
jump       key      1     Space

moveX      axis     1     leftx
moveY      axis    -1     lefty
lookX      axis     1     rightx
run        button   1     b
jump       button   1     a
)";

bool AddWalkingBindings(ControlMap& controls) {
  // A binding for moveX marks the map as already set up, so a second call changes nothing.
  for (const ControlBinding& b : controls.bindings())
    if (b.control == "moveX") return false;
  ControlTable table = ParseControlTable(kWalkingControlTable);
  for (const std::string& e : table.errors) log::Warningf("walking controls: {}", e);
  // SetBindings takes a whole list, so the existing bindings are copied in first.
  std::vector<ControlBinding> all = controls.bindings();
  for (ControlBinding& b : table.bindings) all.push_back(std::move(b));
  controls.SetBindings(std::move(all));
  return true;
}

}  // namespace pc
