#pragma once
// A component's readable state for automation queries and debugging: a flat list of named
// values (a label's text, a widget's colour, a body's velocity ...), and the few of those
// fields that a test may also set (Settable), named as they read.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Types.hpp"

namespace pc {

using InspectValue = std::variant<bool, int64_t, double, std::string, Vec2, Vec3, Color>;

struct Inspection {
  std::vector<std::pair<std::string, InspectValue>> fields;
  void Add(std::string name, InspectValue v) { fields.emplace_back(std::move(name), std::move(v)); }
  const InspectValue* Find(std::string_view name) const {
    for (const auto& [n, v] : fields)
      if (n == name) return &v;
    return nullptr;
  }
};

// The fields of a component that a test's set-up may write (the automation `set`). A
// component opts in field by field in Component::Settable, under the name Inspect gives
// the field, with a setter that applies the value as the component's own setter does
// (a label's SetText, a body's SetKinematic), so that what is set is what a game step
// could have done. The caller converts and range-checks the value before the setter runs;
// a setter never sees a value outside its field's range. Main thread.
class SettableFields {
 public:
  enum class Kind : uint8_t { Bool, Int, Number, Text };
  struct Field {
    std::string name;
    Kind kind = Kind::Bool;
    // Int and Number: the accepted range, both ends included.
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    std::function<void(bool)> setBool;
    std::function<void(int64_t)> setInt;
    std::function<void(double)> setNumber;  // finite values only
    std::function<void(std::string_view)> setText;
  };

  void Bool(std::string name, std::function<void(bool)> set) {
    Field& f = Push(std::move(name), Kind::Bool);
    f.setBool = std::move(set);
  }
  // A whole number; 32-bit unless a range is given.
  void Int(std::string name, std::function<void(int64_t)> set,
           int64_t min = std::numeric_limits<int32_t>::min(),
           int64_t max = std::numeric_limits<int32_t>::max()) {
    Field& f = Push(std::move(name), Kind::Int);
    f.min = static_cast<double>(min);
    f.max = static_cast<double>(max);
    f.setInt = std::move(set);
  }
  // A finite real number within [min, max].
  void Number(std::string name, std::function<void(double)> set,
              double min = -std::numeric_limits<double>::max(),
              double max = std::numeric_limits<double>::max()) {
    Field& f = Push(std::move(name), Kind::Number);
    f.min = min;
    f.max = max;
    f.setNumber = std::move(set);
  }
  void Text(std::string name, std::function<void(std::string_view)> set) {
    Field& f = Push(std::move(name), Kind::Text);
    f.setText = std::move(set);
  }

  const std::vector<Field>& fields() const { return fields_; }
  const Field* Find(std::string_view name) const {
    for (const Field& f : fields_)
      if (f.name == name) return &f;
    return nullptr;
  }

 private:
  Field& Push(std::string name, Kind kind) {
    Field& f = fields_.emplace_back();
    f.name = std::move(name);
    f.kind = kind;
    return f;
  }
  std::vector<Field> fields_;
};

// "bool", "int", "number", "text".
const char* SettableKindName(SettableFields::Kind kind);
// Converts `text` to the field's kind ("true"/"false"; a whole number; a finite number; any
// text), checks it against the field's range and runs the setter. Returns an empty
// string when the value was set, else why not (nothing is set then).
std::string AssignField(const SettableFields::Field& field, std::string_view text);

}  // namespace pc
