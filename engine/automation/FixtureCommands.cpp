#include "engine/automation/FixtureCommands.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/automation/Answers.hpp"
#include "engine/automation/ObjectPaths.hpp"
#include "engine/core/Engine.hpp"

namespace pc {

using answer::Fail;
using answer::Ok;
using nlohmann::json;

std::optional<json> FixtureCommands::Run(const Args& a) {
  const std::string& c = a[0];
  if (c == "children") return Children(a);
  if (c == "count") return Count(a);
  if (c == "set") return Set(a);
  if (c == "sounds") return Sounds(a);
  if (c == "device") return Device(a);
  return std::nullopt;
}

// children <path>: the direct children in order, each with its name, whether it is active
// itself (activeSelf) and in the hierarchy, and how many children it has.
json FixtureCommands::Children(const Args& a) {
  if (a.size() != 2) return Fail("usage: children <path>");
  SceneObject* o = Resolve(engine_, a[1]);
  if (!o) return Fail("no object at '" + a[1] + "'");
  json list = json::array();
  for (const auto& ch : o->children())
    list.push_back(json{{"name", ch->name()},
                        {"active", ch->activeSelf()},
                        {"activeInHierarchy", ch->activeInHierarchy()},
                        {"children", ch->childCount()}});
  json j = Ok();
  j["path"] = o->Path();
  j["children"] = std::move(list);
  return j;
}

// count name|type|tag <value> [--inactive]: objects active in the hierarchy, or with
// --inactive every object (then "active" says how many of them are active).
json FixtureCommands::Count(const Args& a) {
  static const char* kUsage = "usage: count name|type|tag <value> [--inactive]";
  if (a.size() < 3 || a.size() > 4 || (a.size() == 4 && a[3] != "--inactive")) return Fail(kUsage);
  const std::string& by = a[1];
  const std::string& value = a[2];
  if (by != "name" && by != "type" && by != "tag") return Fail(kUsage);
  const bool includeInactive = a.size() == 4;
  int64_t count = 0, active = 0;
  json paths = json::array();
  ForEachObject(engine_, includeInactive, [&](SceneObject& o) {
    const bool match = by == "name"  ? o.name() == value
                       : by == "tag" ? o.tag() == value
                                     : o.GetByTypeName(value) != nullptr;
    if (!match) return;
    ++count;
    active += o.activeInHierarchy();
    paths.push_back(o.Path());
  });
  json j = Ok();
  j["count"] = count;
  if (includeInactive) j["active"] = active;
  j["paths"] = std::move(paths);
  return j;
}

// set <path> <component> <field> <value>: writes a field the component made settable, then
// answers the field as it now reads.
json FixtureCommands::Set(const Args& a) {
  if (a.size() != 5) return Fail("usage: set <path> <component> <field> <value>");
  SceneObject* o = Resolve(engine_, a[1]);
  if (!o) return Fail("no object at '" + a[1] + "'");
  Component* c = o->GetByTypeName(a[2]);
  if (!c) {
    std::string types;
    for (const auto& comp : o->components())
      types += (types.empty() ? "" : ", ") + std::string(comp->TypeName());
    return Fail("'" + a[1] + "' has no " + a[2] +
                " component (it has: " + (types.empty() ? "none" : types) + ")");
  }
  SettableFields fields;
  c->Settable(fields);
  const SettableFields::Field* field = fields.Find(a[3]);
  if (!field) {
    std::string names;
    for (const auto& f : fields.fields())
      names += (names.empty() ? "" : ", ") + f.name + " (" + SettableKindName(f.kind) + ")";
    return Fail(a[2] + "." + a[3] +
                " cannot be set (settable: " + (names.empty() ? "none" : names) + ")");
  }
  if (std::string why = AssignField(*field, a[4]); !why.empty()) return Fail(why);
  json j = Ok();
  j["path"] = o->Path();
  j["component"] = a[2];
  j["field"] = a[3];
  Inspection now;
  c->Inspect(now);
  if (const InspectValue* v = now.Find(a[3])) j["value"] = answer::FieldJson(*v);
  return j;
}

// sounds: the sounds started since the last `sounds` (the first: since the run began).
json FixtureCommands::Sounds(const Args& a) {
  if (a.size() != 1) return Fail("usage: sounds");
  const AudioSystem* audio = engine_.service<AudioSystem>();
  if (!audio) return Fail("no audio system in this run");
  uint64_t missed = 0;
  json list = json::array();
  for (const SoundStart& s : audio->plays().Since(nextSound_, &missed))
    list.push_back(json{{"clip", s.clip},
                        {"source", s.source},
                        {"time", s.time},
                        {"frame", s.frame},
                        {"oneShot", s.oneShot}});
  json j = Ok();
  j["sounds"] = std::move(list);
  if (missed > 0) j["missed"] = missed;
  return j;
}

}  // namespace pc
