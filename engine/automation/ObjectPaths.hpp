#pragma once
// How automation commands name scene objects (docs/automation.md):
//
//   Parent/Child         a path, from a scene root or from any object below one; a leading
//                        '/' anchors it at a root; a bare name is the first object so named
//   @TypeName            the first object carrying a component of that type; @A|@B tries
//                        each in turn
//   any:PATH, any:@Type  the same, inactive objects included: an active match if there is
//                        one, else the first inactive one in scene order
//
// Without "any:" the look-ups find active objects (Resolve adds inactive objects named by
// their full path from a root, so that a query can tell "found but inactive").
#include <functional>
#include <string>
#include <string_view>

namespace pc {

class Engine;
class SceneObject;

inline constexpr std::string_view kAnyPrefix = "any:";

// The object a query, call, place or set acts on.
SceneObject* Resolve(Engine& e, std::string_view path);
// The object a wait or a placing target looks at: active objects only, unless "any:".
SceneObject* ResolveActive(Engine& e, std::string_view path);

// Every object of the live scenes (the active one, then the persistent one), depth
// first; below an object that is not active only when `includeInactive`.
void ForEachObject(Engine& e, bool includeInactive, const std::function<void(SceneObject&)>& visit);

}  // namespace pc
