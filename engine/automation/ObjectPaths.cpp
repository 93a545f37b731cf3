/*
 * Turns the text an automation command gives into a scene object. Resolve and ResolveActive strip
 * an "any:" prefix, send "@" names to the type search and leave other names to the engine, and
 * they differ only in the last fallback. The helpers walk the object trees themselves where
 * inactive objects must be found too. Nothing is cached, so each call searches the scenes as they
 * are now.
 */
#include "engine/automation/ObjectPaths.hpp"

#include <vector>

#include "engine/core/Engine.hpp"

namespace pc {
namespace {

using Level = std::vector<std::unique_ptr<SceneObject>>;

// This order decides ties: a match in the active scene wins over one in the persistent scene.
std::vector<Scene*> LiveScenes(Engine& e) {
  return {&e.activeScene(), &e.persistentScene()};
}

// The first object of the subtrees (inactive ones included) that `pred` accepts.
template <class Pred>
SceneObject* FirstAny(const Level& level, const Pred& pred) {
  // An object is tested before its children, and its whole subtree before its next sibling.
  for (const auto& o : level) {
    if (pred(*o)) return o.get();
    if (SceneObject* f = FirstAny(o->children(), pred)) return f;
  }
  return nullptr;
}

template <class Pred>
SceneObject* FirstAnyInScenes(Engine& e, const Pred& pred) {
  for (Scene* s : LiveScenes(e))
    if (SceneObject* f = FirstAny(s->roots(), pred)) return f;
  return nullptr;
}

// "A/B/C" below `level`, every level active or not.
SceneObject* PathBelow(const Level& level, std::string_view path) {
  // "A/B/C" splits into head "A" and rest "B/C"; the last part leaves an empty rest, which ends
  // the descent.
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const auto& o : level) {
    if (o->name() != head) continue;
    if (rest.empty()) return o.get();
    // Siblings may share a name, so when the rest is not below this one the loop goes on to the
    // next "A" instead of giving up.
    if (SceneObject* f = PathBelow(o->children(), rest)) return f;
  }
  return nullptr;
}

// Engine::Find's rules over every object, inactive ones included.
SceneObject* FindIncludingInactive(Engine& e, std::string_view nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  if (nameOrPath.find('/') == std::string_view::npos)
    return FirstAnyInScenes(e, [&](const SceneObject& o) { return o.name() == nameOrPath; });
  const bool anchored = nameOrPath.front() == '/';
  const std::string_view path = anchored ? nameOrPath.substr(1) : nameOrPath;
  // Paths from a root are tried in both scenes before any that start deeper.
  for (Scene* s : LiveScenes(e))
    if (SceneObject* f = PathBelow(s->roots(), path)) return f;
  if (anchored) return nullptr;
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  const std::string_view rest = path.substr(slash + 1);
  SceneObject* found = nullptr;
  // The search runs for its side effect: the predicate stores the object at the end of the path in
  // `found`, and returning true only stops the walk. The returned object would be the head, not
  // the target. For "A/B" with A below a root R, the walk stops at A and `found` is B.
  FirstAnyInScenes(e, [&](const SceneObject& o) {
    if (o.name() == head) found = PathBelow(o.children(), rest);
    return found != nullptr;
  });
  return found;
}

SceneObject* ByTypeIncludingInactive(Engine& e, std::string_view typeName) {
  return FirstAnyInScenes(
      e, [&](const SceneObject& o) { return o.GetByTypeName(typeName) != nullptr; });
}

// "@A|@B": the first alternative that names an object.
SceneObject* ByType(Engine& e, std::string_view path, bool includeInactive) {
  std::string_view rest = path;
  while (!rest.empty()) {
    const std::size_t bar = rest.find('|');
    const std::string_view one = rest.substr(0, bar);
    rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
    // Pieces without "@" or without a name after it are skipped, not treated as errors.
    if (one.size() < 2 || one[0] != '@') continue;
    // With `includeInactive`, both searches are made for one alternative before the next is tried.
    if (Component* c = e.FindFirstByTypeName(one.substr(1))) return &c->object();
    if (includeInactive)
      if (SceneObject* o = ByTypeIncludingInactive(e, one.substr(1))) return o;
  }
  return nullptr;
}

// Shortens the caller's view only when the prefix is there; otherwise `path` is unchanged.
bool StripAny(std::string_view& path) {
  if (path.substr(0, kAnyPrefix.size()) != kAnyPrefix) return false;
  path.remove_prefix(kAnyPrefix.size());
  return true;
}

SceneObject* ResolveAny(Engine& e, std::string_view path) {
  if (!path.empty() && path[0] == '@') return ByType(e, path, true);
  // The engine's own search goes first so that an active match wins over an inactive one earlier
  // in the scene.
  if (SceneObject* o = e.Find(path)) return o;
  return FindIncludingInactive(e, path);
}

}  // namespace

SceneObject* Resolve(Engine& e, std::string_view path) {
  if (StripAny(path)) return ResolveAny(e, path);
  if (!path.empty() && path[0] == '@') return ByType(e, path, false);
  if (SceneObject* o = e.Find(path)) return o;
  return e.FindByPathIncludingInactive(path);
}

SceneObject* ResolveActive(Engine& e, std::string_view path) {
  if (StripAny(path)) return ResolveAny(e, path);
  if (!path.empty() && path[0] == '@') return ByType(e, path, false);
  return e.Find(path);
}

void ForEachObject(Engine& e, bool includeInactive,
                   const std::function<void(SceneObject&)>& visit) {
  std::function<void(const Level&)> walk = [&](const Level& level) {
    for (const auto& o : level) {
      // Skipping here also skips the subtree. activeSelf is enough, because the walk only gets
      // below parents that passed the same test.
      if (!includeInactive && !o->activeSelf()) continue;
      // `visit` must not add or remove objects in the level being walked, as the loop is iterating
      // over that vector.
      visit(*o);
      walk(o->children());
    }
  };
  for (Scene* s : LiveScenes(e)) walk(s->roots());
}

}  // namespace pc
