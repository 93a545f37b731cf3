/*
 * Drives the frame and the life of scenes, objects and components. A component goes through
 * create, enable and start before it joins the step lists, and through disable and destroy before
 * it is freed. Destruction and scene switches are only queued when asked for and are applied near
 * the end of Frame, once the steps, systems and sequences have run. Scenes are built while not
 * live, so their components run no step until ActivateScene awakens them. Step lists are walked by
 * index, and disabled entries become null until CompactStepLists closes the gaps.
 */
#include "engine/core/Engine.hpp"

#include <algorithm>

#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"

namespace pc {

namespace {
// Bounds a chain of starts that keep enabling new components; what is left over stays queued for
// the next RunPendingStarts.
constexpr int kMaxStartPasses = 16;
// Bounds destroy steps that keep queuing more destruction; requests left after the last pass wait
// for the next ApplyDeferred.
constexpr int kMaxDestroyPasses = 64;
// Lets a fixed step run when rounding leaves the accumulator a hair short: 0.01999995 still counts
// as a 0.02 step, and the tiny negative remainder is carried on.
constexpr double kStepEpsilon = 1e-7;

// Maps a step flag to its index in stepLists_ and stepIndex; RunStep's `kind` uses the same
// numbering (0 frame, 1 fixed, 2 late).
int StepSlot(Step s) {
  return s == kFrameStep ? 0 : s == kFixedStep ? 1 : 2;
}
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(config),
      random_(config.seed),
      persistent_(std::make_unique<Scene>(*this, "Persistent", true)),
      active_(std::make_unique<Scene>(*this, "", true)) {
  time_.fixedDeltaTime = config.fixedDeltaTime;
}

Engine::~Engine() {
  // Orderly end: every live component gets its disable and destroy steps.
  sequences_.StopAll();
  for (Scene* s : {active_.get(), persistent_.get()}) {
    // All roots of a scene are disabled before the first destroy step, so OnDestroy runs when its
    // neighbours are already off but still allocated.
    for (const auto& r : s->roots()) TearDown(*r);
    for (const auto& r : s->roots()) FinishTearDown(*r);
  }
  // A caller may hold a SceneLoad longer than the engine lives, so its half-finished scene is
  // released here, while the engine it refers to still exists.
  for (auto& l : asyncLoads_) l->staging_.reset();
  // Disable and destroy steps can start sequences too, so they are stopped again before the scenes
  // are freed.
  sequences_.StopAll();
  active_.reset();
  persistent_.reset();
}

// upper_bound finds the first system of a later stage, which keeps the order of adding within a
// stage. With stages Physics, Input, Audio, a second Input system goes in at index 2. Both vectors
// must change at the same index to stay parallel.
void Engine::AddSystem(EngineSystem* s, SystemStage stage) {
  PC_ASSERT(s != nullptr, "Engine::AddSystem: no system");
  auto at = std::upper_bound(systemStages_.begin(), systemStages_.end(), stage);
  const auto index = at - systemStages_.begin();
  systemStages_.insert(at, stage);
  systems_.insert(systems_.begin() + index, s);
}

// Walks backwards so that an erase does not shift entries still to be visited. Every entry for `s`
// goes, and an unknown system changes nothing.
void Engine::RemoveSystem(EngineSystem* s) {
  for (std::size_t i = systems_.size(); i-- > 0;) {
    if (systems_[i] != s) continue;
    systems_.erase(systems_.begin() + static_cast<std::ptrdiff_t>(i));
    systemStages_.erase(systemStages_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// ---------------------------------------------------------------------------------------
// Objects

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  Scene& scene = parent ? *parent->scene() : *active_;
  return scene.CreateObject(std::move(name), parent);
}

// The copy is built under a temporary scene, then its ownership and scene pointers are moved to
// the target before any component step runs. A template without a build function gives a bare
// object.
SceneObject& Engine::Instantiate(const ObjectTemplate& t, const Vec3& position,
                                 const Quat& rotation, SceneObject* parent) {
  // Built in a scene that is not live, so that no step runs on a half-built copy.
  Scene staging(*this, "template", false);
  SceneObject& root = staging.CreateObject(t.name);
  if (t.build) t.build(root);
  root.SetPositionAndRotation(position, rotation);
  Scene& target = parent ? *parent->scene() : *active_;
  // Only the first root is handed over; any further root the builder made is freed by the clear
  // below.
  std::unique_ptr<SceneObject> owned = std::move(staging.roots_.front());
  staging.roots_.clear();
  std::vector<SceneObject*> stack{owned.get()};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // Every object of the subtree must be redirected, since the staging scene it points to ends
    // with this function.
    o->scene_ = &target;
    for (const auto& ch : o->children_) stack.push_back(ch.get());
  }
  SceneObject& ref = *owned;
  if (parent) {
    owned->parent_ = parent;
    owned->InvalidateWorldBelow();  // its world values were those of a root
    parent->children_.push_back(std::move(owned));
    // Set again because the first call placed the object while it was still a root, without this
    // parent.
    ref.SetPositionAndRotation(position, rotation);
  } else {
    target.roots_.push_back(std::move(owned));
  }
  // Under a parent in a scene still being built, nothing is awakened here; ActivateScene does it
  // for the whole scene later.
  if (target.live() && ref.activeInHierarchy()) Awaken(ref);
  return ref;
}

// The object stays in its scene until ApplyDeferred, but the flag already makes Awaken pass over
// it and its subtree.
void Engine::Destroy(SceneObject* o) {
  if (!o || o->destroyQueued_) return;
  o->destroyQueued_ = true;
  destroyObjects_.emplace_back(o);
}

// There is no queued flag for components, so one may be queued twice; the null and destroyed_
// checks in ApplyDeferred skip the repeat.
void Engine::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  destroyComponents_.emplace_back(c);
}

// Moves the whole tree that `o` belongs to, not `o` alone. Only ownership and scene pointers
// change; no component step runs.
void Engine::KeepAcrossLoads(SceneObject& o) {
  SceneObject& r = o.root();
  if (r.scene_ == persistent_.get()) return;
  Scene* from = r.scene_;
  auto it = std::find_if(from->roots_.begin(), from->roots_.end(),
                         [&](const auto& u) { return u.get() == &r; });
  if (it == from->roots_.end()) return;
  // Ownership is taken out before the erase, which would otherwise free the tree.
  std::unique_ptr<SceneObject> owned = std::move(*it);
  from->roots_.erase(it);
  std::vector<SceneObject*> stack{owned.get()};
  while (!stack.empty()) {
    SceneObject* x = stack.back();
    stack.pop_back();
    x->scene_ = persistent_.get();
    for (const auto& ch : x->children_) stack.push_back(ch.get());
  }
  persistent_->roots_.push_back(std::move(owned));
}

// The active scene comes first, so look-ups that return one object prefer it to the persistent
// scene. Scenes still being built are left out.
std::vector<Scene*> Engine::LiveScenes() const {
  return {active_.get(), persistent_.get()};
}

namespace {

// Matches one path segment per level and backs up on failure: for "a/b", if the first active "a"
// has no active "b", the next "a" on that level is tried. An inactive object hides everything
// below it.
SceneObject* FindPathFrom(const std::vector<std::unique_ptr<SceneObject>>& level,
                          std::string_view path) {
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const auto& o : level) {
    if (o->name() != head || !o->activeSelf()) continue;
    if (rest.empty()) return o.get();
    if (SceneObject* f = FindPathFrom(o->children(), rest)) return f;
  }
  return nullptr;
}

// Depth first, parent before children, siblings in order. An inactive object is skipped with its
// whole subtree.
template <class F>
SceneObject* FirstActive(const std::vector<std::unique_ptr<SceneObject>>& level, F&& pred) {
  for (const auto& o : level) {
    if (!o->activeSelf()) continue;
    if (pred(*o)) return o.get();
    if (SceneObject* f = FirstActive(o->children(), pred)) return f;
  }
  return nullptr;
}

// The same walk as FirstActive, but it goes on below a match and collects them all.
template <class F>
void AllActive(const std::vector<std::unique_ptr<SceneObject>>& level, F&& pred,
               std::vector<SceneObject*>& out) {
  for (const auto& o : level) {
    if (!o->activeSelf()) continue;
    if (pred(*o)) out.push_back(o.get());
    AllActive(o->children(), pred, out);
  }
}

}  // namespace

// A plain name is matched at any depth. A path is tried from the roots of both scenes first, and
// only then, unless anchored, from deeper objects.
SceneObject* Engine::Find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  if (nameOrPath.find('/') == std::string_view::npos) {
    for (Scene* s : LiveScenes())
      if (SceneObject* f =
              FirstActive(s->roots(), [&](const SceneObject& o) { return o.name() == nameOrPath; }))
        return f;
    return nullptr;
  }
  const bool anchored = nameOrPath.front() == '/';
  const std::string_view path = anchored ? nameOrPath.substr(1) : nameOrPath;
  for (Scene* s : LiveScenes())
    if (SceneObject* f = FindPathFrom(s->roots(), path)) return f;
  if (anchored) return nullptr;
  // Not from a root: the path may start at any active object.
  const std::string_view head = path.substr(0, path.find('/'));
  for (Scene* s : LiveScenes()) {
    // For "b/c" in a tree a/b/c, the root search fails, then "b" is collected as a start and "c"
    // is looked up among its children.
    std::vector<SceneObject*> starts;
    AllActive(
        s->roots(), [&](const SceneObject& o) { return o.name() == head; }, starts);
    for (SceneObject* st : starts) {
      const std::string_view rest = path.substr(head.size() + 1);
      if (SceneObject* f = FindPathFrom(st->children(), rest)) return f;
    }
  }
  return nullptr;
}

// The leading '/' is optional here, as the path starts at a root either way. Roots sharing the
// first name are tried in turn until one contains the rest.
SceneObject* Engine::FindByPathIncludingInactive(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const std::string_view head = path.substr(0, path.find('/'));
  const std::string_view rest =
      head.size() == path.size() ? std::string_view{} : path.substr(head.size() + 1);
  for (Scene* s : LiveScenes())
    for (const auto& r : s->roots())
      if (r->name() == head)
        if (SceneObject* f = rest.empty() ? r.get() : r->FindChild(rest)) return f;
  return nullptr;
}

Component* Engine::FindFirstByTypeName(std::string_view typeName, bool includeInactive) const {
  Component* found = nullptr;
  // The predicate also stores the component it finds, because FirstActive returns only the object.
  auto has = [&](const SceneObject& o) {
    found = o.GetByTypeName(typeName);
    return found != nullptr;
  };
  for (Scene* s : LiveScenes()) {
    if (includeInactive) {
      std::vector<const SceneObject*> stack;
      // Pushed in reverse so that the first root is popped first, giving the same parent-first
      // order as FirstActive.
      for (auto it = s->roots().rbegin(); it != s->roots().rend(); ++it) stack.push_back(it->get());
      while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (has(*o)) return found;
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
          stack.push_back(it->get());
      }
    } else if (FirstActive(s->roots(), has)) {
      return found;
    }
  }
  return nullptr;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
  for (Scene* s : LiveScenes())
    if (SceneObject* f =
            FirstActive(s->roots(), [&](const SceneObject& o) { return o.tag() == tag; }))
      return f;
  return nullptr;
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (Scene* s : LiveScenes())
    AllActive(
        s->roots(), [&](const SceneObject& o) { return o.tag() == tag; }, out);
  return out;
}

bool Engine::CallHandler(SceneObject& o, std::string_view handler, const HandlerArg& arg) {
  if (!o.live()) {
    // A scene still loading: its components have not run their creation step.
    log::Warningf("handler '{}' on '{}' not called: its scene is not active", handler, o.Path());
    return false;
  }
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    // The search ends at the first component with the handler; its result is returned even when
    // false, and later components are not tried.
    if (!c->destroyed_ && c->HasHandler(handler)) return c->Invoke(handler, arg);
  }
  log::Warningf("no component on '{}' has a handler named '{}'", o.Path(), handler);
  return false;
}

// ---------------------------------------------------------------------------------------
// Component steps

void Engine::ComponentCreated(Component& c) {
  // The flag is set before the call, so OnCreate runs once even if it leads back here.
  if (c.created_) return;
  c.created_ = true;
  c.OnCreate();
}

// live_ is set before OnEnable so that the step can disable its own component. A component that
// has started rejoins the step lists at once; a new one waits for RunPendingStarts. startQueued_
// keeps it from being queued twice if it is switched off and on before then.
void Engine::ComponentEnabled(Component& c) {
  if (c.live_ || c.destroyed_) return;
  c.live_ = true;
  c.OnEnable();
  if (!c.live_) return;  // it disabled itself
  if (c.started_) {
    RegisterSteps(c);
  } else if (!c.startQueued_) {
    c.startQueued_ = true;
    pendingStarts_.emplace_back(&c);
  }
}

// A component joins the step lists once it has started, so the walk needs no check.
void Engine::RegisterSteps(Component& c) {
  if (!c.steps_) return;
  Component::Extras& x = c.extras();
  for (Step s : {kFrameStep, kFixedStep, kLateFrameStep}) {
    const int k = StepSlot(s);
    // An index of 0 or more means the component is already in that list, so repeated calls add no
    // duplicate.
    if (!(c.steps_ & s) || x.stepIndex[k] >= 0) continue;
    x.stepIndex[k] = static_cast<int32_t>(stepLists_[k].size());
    stepLists_[k].push_back(&c);
  }
}

// The slot is set to null, not erased, because RunStep may be walking the list and an erase would
// shift later components. The stored index makes this possible without a search. OnDisable runs
// last, when the component is already off the lists.
void Engine::ComponentDisabled(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  if (c.extras_) {
    for (int k = 0; k < 3; ++k) {
      int32_t& index = c.extras_->stepIndex[k];
      if (index >= 0) {
        stepLists_[k][static_cast<std::size_t>(index)] = nullptr;
        index = -1;
        stepListsDirty_ = true;
      }
    }
  }
  c.OnDisable();
}

void Engine::Awaken(SceneObject& root) {
  Awaken(std::vector<SceneObject*>{&root});
}

void Engine::Awaken(const std::vector<SceneObject*>& roots) {
  // Two passes over what is active now, over every root given before any is enabled; a
  // step may change activation (or move its root to the persistent scene) as it goes, and
  // each pass looks again.
  auto walk = [&roots](auto&& f) {
    for (SceneObject* r : roots) {
      std::vector<SceneObject*> stack{r};
      while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Checked when the object is popped, not when pushed, so a change made by an earlier step
        // counts. Skipping an object skips its subtree.
        if (!o->activeInHierarchy() || o->destroyQueued_) continue;
        f(*o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
          stack.push_back(it->get());
      }
    }
  };
  walk([&](SceneObject& o) {
    // Indexed, with the size read again each time, because a creation step may add components to
    // this object and move the vector's storage.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component* c = o.components_[i].get();
      if (!c->destroyed_ && o.activeInHierarchy()) ComponentCreated(*c);
    }
  });
  walk([&](SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component* c = o.components_[i].get();
      // Activation is tested for each component, since the enable step of the one before may have
      // switched the object off.
      if (c->enabled_ && !c->destroyed_ && o.activeInHierarchy()) ComponentEnabled(*c);
    }
  });
}

// Slots left null by disabled components are not counted.
std::size_t Engine::frameStepCount() const {
  return static_cast<std::size_t>(
      std::count_if(stepLists_[0].begin(), stepLists_[0].end(), [](Component* c) { return c; }));
}

void Engine::RunPendingStarts() {
  for (int pass = 0; pass < kMaxStartPasses && !pendingStarts_.empty(); ++pass) {
    std::vector<Ref<Component>> due;
    // The queue is emptied first, so components enabled by an OnStart land in a fresh queue and
    // are started in the next pass.
    due.swap(pendingStarts_);
    for (const Ref<Component>& r : due) {
      Component* c = r.get();
      if (!c) continue;
      // Cleared even if the component is no longer live, so that enabling it later queues its
      // start again.
      c->startQueued_ = false;
      if (c->live_ && !c->started_ && !c->destroyed_) {
        // Set before OnStart, so a component that switches itself off and on there registers its
        // steps directly instead of queuing a second start.
        c->started_ = true;
        c->OnStart();
        if (c->live_ && !c->destroyed_) RegisterSteps(*c);
      }
    }
  }
}

void Engine::RunStep(int kind) {
  auto& list = stepLists_[kind];
  // Components enabled during the walk are appended and wait for the next frame.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Read by index each time, because a step that enables a component may grow the list and move
    // its storage.
    Component* c = list[i];
    if (!c) continue;
    switch (kind) {
      case 0: c->OnFrame(); break;
      case 1: c->OnFixedStep(); break;
      default: c->OnLateFrame(); break;
    }
  }
}

// Closes the gaps and rewrites stepIndex to match: [A, null, C] becomes [A, C], and C's index goes
// from 2 to 1. It must not run during RunStep, whose position in the list would no longer fit.
void Engine::CompactStepLists() {
  if (!stepListsDirty_) return;
  stepListsDirty_ = false;
  for (int k = 0; k < 3; ++k) {
    auto& list = stepLists_[k];
    std::size_t w = 0;
    for (Component* c : list) {
      if (!c) continue;
      c->extras_->stepIndex[k] = static_cast<int32_t>(w);
      list[w++] = c;
    }
    list.resize(w);
  }
}

// ---------------------------------------------------------------------------------------
// Destruction

void Engine::TearDown(SceneObject& o) {
  // Disable steps, depth first, for everything that is still live.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    // Sequences are stopped before the disable step, for components that are not live as well.
    // Nothing is freed here.
    c->StopAllSequences();
    if (c->live_) ComponentDisabled(*c);
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) TearDown(*o.children_[i]);
}

void Engine::FinishTearDown(SceneObject& o) {
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (c->destroyed_) continue;
    // Marked before OnDestroy, so a repeated call skips it. A component that was never created
    // gets no destroy step, and sequences started by OnDestroy are stopped afterwards.
    c->destroyed_ = true;
    if (c->created_) c->OnDestroy();
    c->StopAllSequences();
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) FinishTearDown(*o.children_[i]);
}

void Engine::ReleaseObject(SceneObject& o) {
  auto& owner = o.parent_ ? o.parent_->children_ : o.scene_->roots_;
  auto it = std::find_if(owner.begin(), owner.end(), [&](const auto& u) { return u.get() == &o; });
  if (it != owner.end()) owner.erase(it);  // frees the subtree and its components
}

// Each pass takes the queued components, then the queued objects; requests made by their steps are
// handled in the next pass. Once those are done, at most one scene is activated per call.
void Engine::ApplyDeferred() {
  for (int pass = 0; pass < kMaxDestroyPasses; ++pass) {
    if (destroyObjects_.empty() && destroyComponents_.empty()) break;
    std::vector<Ref<Component>> comps;
    comps.swap(destroyComponents_);
    for (const Ref<Component>& r : comps) {
      Component* c = r.get();
      if (!c || c->destroyed_) continue;
      c->StopAllSequences();
      if (c->live_) ComponentDisabled(*c);
      c->destroyed_ = true;
      if (c->created_) c->OnDestroy();
      SceneObject& o = *c->object_;
      // Looked up only after the disable and destroy steps, which may have changed the component
      // list.
      auto it = std::find_if(o.components_.begin(), o.components_.end(),
                             [&](const auto& u) { return u.get() == c; });
      if (it != o.components_.end()) o.components_.erase(it);
    }
    std::vector<Ref<SceneObject>> objs;
    objs.swap(destroyObjects_);
    for (const Ref<SceneObject>& r : objs) {
      if (SceneObject* o = r.get()) {
        TearDown(*o);
        FinishTearDown(*o);
      }
    }
    // Objects are freed only after the whole batch has run its steps, so these can still reach
    // each other. The Ref is asked again because freeing a parent also frees a queued child.
    for (const Ref<SceneObject>& r : objs)
      if (SceneObject* o = r.get()) ReleaseObject(*o);
  }

  // Scene switches: an immediate load first, else the oldest background load.
  if (!pendingLoad_.empty()) {
    std::string name;
    // Emptied before the switch, so a LoadScene call made while the new scene awakens is kept for
    // the next frame.
    name.swap(pendingLoad_);
    if (auto next = BuildScene(name)) ActivateScene(std::move(next));
    return;
  }
  // Done before the front is looked at, so a held-back load that nobody can release does not block
  // those behind it.
  DropAbandonedLoads();
  if (!asyncLoads_.empty()) {
    std::shared_ptr<SceneLoad> head = asyncLoads_.front();
    // Only the oldest load advances: one call builds it, and a later one activates it if allowed.
    // The local shared_ptr keeps the load alive after pop_front.
    if (!head->staging_) {
      head->staging_ = BuildScene(head->name_);
      head->progress_ = 0.9f;
      return;  // activation at the earliest one frame later
    }
    if (head->allowSceneActivation) {
      // The load leaves the queue and reads as done before activation, so the new scene's first
      // steps see it as finished.
      asyncLoads_.pop_front();
      head->progress_ = 1.f;
      head->done_ = true;
      ActivateScene(std::move(head->staging_));
    }
  }
}

namespace {
// Held back and held by no one but the queue: nothing can ever allow its activation.
bool Abandoned(const std::shared_ptr<SceneLoad>& l) {
  return l.use_count() == 1 && !l->allowSceneActivation;
}
}  // namespace

void Engine::DropAbandonedLoads() {
  std::erase_if(asyncLoads_, [](const std::shared_ptr<SceneLoad>& l) {
    if (!Abandoned(l)) return false;
    log::Infof("background load of '{}' dropped: its requester is gone", l->name_);
    l->staging_.reset();  // never live: its components ran no step
    return true;
  });
}

// ---------------------------------------------------------------------------------------
// Scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  // Registering a name again replaces its builder.
  builders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
  return builders_.find(std::string(name)) != builders_.end();
}

std::vector<std::string> Engine::SceneNames() const {
  std::vector<std::string> out;
  for (const auto& [n, b] : builders_) out.push_back(n);
  // The map has no defined order, so the names are sorted to give a stable result.
  std::sort(out.begin(), out.end());
  return out;
}

void Engine::LoadScene(std::string name) {
  if (!HasScene(name)) {
    log::Errorf("Scene '{}' is not registered; the load is ignored", name);
    return;
  }
  // A second call in the same frame overwrites the first, so the last name asked for wins.
  pendingLoad_ = std::move(name);
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(std::string name) {
  auto load = std::make_shared<SceneLoad>();
  load->name_ = name;
  if (!HasScene(name)) {
    log::Errorf("Scene '{}' is not registered; the load is ignored", name);
    load->failed_ = true;
    load->done_ = true;
    load->progress_ = 1.f;
    return load;
  }
  for (const std::shared_ptr<SceneLoad>& queued : asyncLoads_)
    if (queued->name_ == name && !Abandoned(queued)) return queued;
  asyncLoads_.push_back(load);
  return load;
}

bool Engine::sceneLoadPending() const {
  return !pendingLoad_.empty() ||
         std::any_of(asyncLoads_.begin(), asyncLoads_.end(),
                     [](const std::shared_ptr<SceneLoad>& l) { return !Abandoned(l); });
}

std::unique_ptr<Scene> Engine::BuildScene(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) return nullptr;
  // Built as not live, so the builder can add objects without any component step running.
  auto scene = std::make_unique<Scene>(*this, name, false);
  it->second(*scene);
  return scene;
}

// `next` must not be null. Systems are told first, while the old objects still exist; then come
// all disable steps, all destroy steps, and the assignment that frees the old scene.
void Engine::ActivateScene(std::unique_ptr<Scene> next) {
  for (EngineSystem* s : systems_) s->SceneUnloading(*this, *active_);
  for (const auto& r : active_->roots()) TearDown(*r);
  for (const auto& r : active_->roots()) FinishTearDown(*r);
  active_ = std::move(next);
  active_->live_ = true;
  CompactStepLists();
  // Every component of the new scene is created before any is enabled, and starts run
  // at the beginning of the next frame, after all of them.
  // The roots are taken first: a creation step may move its root to the persistent scene.
  std::vector<SceneObject*> roots;
  roots.reserve(active_->roots().size());
  for (const auto& r : active_->roots()) roots.push_back(r.get());
  Awaken(roots);
}

// ---------------------------------------------------------------------------------------
// The frame. The order here is the one documented in docs/architecture.md.

void Engine::Frame(double realDeltaSeconds) {
  Time& t = time_;
  ++t.frameCount;
  t.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
  t.unscaledTime += realDeltaSeconds;
  const double scaled =
      std::min(realDeltaSeconds, static_cast<double>(t.maximumDeltaTime)) * t.timeScale;
  t.deltaTime = static_cast<float>(scaled);
  t.time += scaled;
  sequences_.BeginFrame(t.frameCount, t.time, t.unscaledTime);

  // 1. Input (systems in stage order: physics poses back, input, widget events).
  for (EngineSystem* s : systems_) s->BeginFrame(*this);
  // 2. First-frame steps of everything created or enabled since the last frame.
  RunPendingStarts();
  // 3. Fixed steps from the accumulator, each followed by the physics step and its
  //    trigger and contact callbacks.
  accumulator_ += scaled;
  // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 is carried to the next frame.
  // The test for a positive step keeps a zero step from looping without end.
  while (accumulator_ + kStepEpsilon >= t.fixedDeltaTime && t.fixedDeltaTime > 0.f) {
    accumulator_ -= t.fixedDeltaTime;
    t.inFixedStep = true;
    // Code run inside a fixed step reads the fixed length as deltaTime; the frame's own value is
    // put back below.
    t.deltaTime = t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    RunStep(1);
    for (EngineSystem* s : systems_) s->FixedStep(*this, t.fixedDeltaTime);
    t.inFixedStep = false;
    t.deltaTime = static_cast<float>(scaled);
    // Components enabled during this fixed step start now, ahead of the next fixed step and the
    // per-frame steps.
    RunPendingStarts();
  }
  // 4. Per-frame steps.
  RunStep(0);
  // 5. Timed sequences that are due.
  sequences_.ResumeDue();
  // 6. Engine systems (animation, particles, navigation, audio).
  for (EngineSystem* s : systems_) s->Frame(*this, t.deltaTime);
  // 7. After-frame steps.
  RunStep(2);
  // 8. Drawing.
  for (EngineSystem* s : systems_) s->Render(*this);
  // 9. Sequences waiting for the end of the frame.
  sequences_.ResumeEndOfFrame();
  // 10. Deferred destruction, then scene switches.
  ApplyDeferred();
  // No list is being walked at this point, so the indexes can change.
  CompactStepLists();
}

// Quit is checked between frames, so a frame that asks for it still runs to its end.
void Engine::RunFrames(int count, double realDeltaSeconds) {
  for (int i = 0; i < count && !quitRequested_; ++i) Frame(realDeltaSeconds);
}

}  // namespace pc
