/*
 * Drives the frame loop and owns the services, scenes, objects and coroutines it runs. A frame
 * updates the clock, then goes through input, fixed physics steps, starts and updates, routines,
 * late updates, rendering and queued destroys. New behaviours wait in a pending list until a merge
 * sorts them into the running one, so hooks can add or remove them mid-loop. Routines suspend with
 * a wait record that later passes test. Two depth counters matter throughout: one holds back
 * wake-ups while a tree is built, the other holds back the freeing of routines while one runs.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/platform/Preferences.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace tv {

namespace {
thread_local Engine* g_current = nullptr;
}

Engine* Engine::current() { return g_current; }
void Engine::makeCurrent() { g_current = this; }

// Empty folder options fall back to the Resources defaults. The data folder is created before the
// preferences file inside it is opened; in-memory preferences skip both steps.
Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.seed) {
  makeCurrent();
  log_.setEcho(options_.logEcho);
  std::string assets = options_.assetDir.empty() ? Resources::defaultAssetDir() : options_.assetDir;
  std::string data = options_.dataDir.empty() ? Resources::defaultPersistentDir() : options_.dataDir;
  resources_ = std::make_unique<Resources>(assets, data);
  if (options_.memoryPreferences) {
    prefs_ = Preferences::openMemory();
  } else {
    Resources::makeDirs(data);
    prefs_ = Preferences::openFile(data + "/preferences.sqlite", &log_);
  }
  scenes_ = std::make_unique<SceneManager>(*this);
}

// Services are shut down first but freed last: destroying objects fires onDisable and onDestroy,
// where components such as audio sources still look up their service. Preferences are flushed
// after those hooks so that what they store is included.
Engine::~Engine() {
  makeCurrent();
  for (auto& s : services_) s->shutdown(*this);
  scenes_->unloadAllNow();
  // Whatever is left (objects made outside any scene).
  while (!objects_.empty()) destroyObjectNow(objects_.back().get());
  for (auto& r : routines_)
    if (r.h) r.h.destroy();
  routines_.clear();
  prefs_->flush();
  services_.clear();
  if (g_current == this) g_current = nullptr;
}

// ---------------------------------------------------------------- the frame

void Engine::frame(float realDt) {
  makeCurrent();
  inFrame_ = true;
  if (realDt < 0) realDt = 0;
  // A long frame is cut for scaled time only: with a maximum of 0.1 and a time scale of 0.5, a 0.5
  // s frame gives deltaTime 0.05 while the unscaled clocks advance 0.5.
  float dt = std::min(realDt, time_.maximumDeltaTime);
  time_.unscaledDeltaTime_ = realDt;
  time_.deltaTime_ = dt * time_.timeScale_;
  time_.realtime_ += realDt;
  time_.unscaledTime_ += realDt;
  time_.time_ += time_.deltaTime_;
  time_.frameCount_++;

  // 1. Input.
  for (auto& s : services_) s->beginFrame(*this);

  // 2. Physics steps.
  physicsPhase(time_.deltaTime_);

  // 3. start, update, frame routines.
  mergePendingBehaviours();
  runStarts();
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->isActiveAndEnabled()) b->update();
  }
  resumeRoutines(Pass::Frame);

  // 4. Agents and animators, then lateUpdate.
  for (auto& s : services_) s->afterUpdate(*this, time_.deltaTime_);
  // Behaviours added during update join the list here but have not started, so their first
  // lateUpdate comes in a later frame.
  mergePendingBehaviours();
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->isActiveAndEnabled()) b->lateUpdate();
  }

  // 5. Render, end-of-frame routines, destroys, scene changes, preferences.
  for (auto& s : services_) s->render(*this);
  resumeRoutines(Pass::EndOfFrame);
  processDeferredDestroys();
  scenes_->processPending();
  processDeferredDestroys();
  for (auto& s : services_) s->endFrame(*this);
  prefs_->flush();
  if (behavioursDirty_) {
    std::erase(behaviours_, nullptr);
    behavioursDirty_ = false;
  }
  inFrame_ = false;
}

// Spends scaled time in whole fixed steps and carries the rest over: with 0.02 s steps, 0.05 s
// runs two and leaves 0.01 for the next frame. A hook that sets the time scale to 0 ends the loop,
// and the remainder is dropped.
void Engine::physicsPhase(float scaledDt) {
  time_.accumulator_ += scaledDt;
  // Float noise must not lose a step that is due: a hair under a full step counts.
  const double eps = 1e-7;
  while (time_.accumulator_ + eps >= time_.fixedDeltaTime_ && time_.timeScale_ > 0) {
    time_.accumulator_ -= time_.fixedDeltaTime_;
    // The tolerance can let a step run a hair early, which would leave a tiny negative remainder.
    if (time_.accumulator_ < 0) time_.accumulator_ = 0;
    time_.inFixed_ = true;
    time_.fixedTime_ += time_.fixedDeltaTime_;
    time_.stepCount_++;
    mergePendingBehaviours();
    runStarts();
    for (size_t i = 0; i < behaviours_.size(); ++i) {
      Behaviour* b = behaviours_[i];
      if (b && b->started_ && b->isActiveAndEnabled()) b->fixedUpdate();
    }
    for (auto& s : services_) s->physicsStep(*this, time_.fixedDeltaTime_);
    resumeRoutines(Pass::FixedStep);
    time_.inFixed_ = false;
  }
  if (time_.timeScale_ <= 0) time_.accumulator_ = 0;
}

// order_ is read once here, so a later change in executionOrder() does not affect the sort.
// Blanked slots go before sorting because the comparison dereferences its arguments. Orders 0,
// -10, 0 added in that sequence run as second, first, third.
void Engine::mergePendingBehaviours() {
  if (pendingBehaviours_.empty()) return;
  for (Behaviour* b : pendingBehaviours_) {
    if (!b) continue;
    b->listed_ = true;
    b->order_ = b->executionOrder();
    behaviours_.push_back(b);
  }
  pendingBehaviours_.clear();
  std::erase(behaviours_, nullptr);
  behavioursDirty_ = false;
  std::stable_sort(behaviours_.begin(), behaviours_.end(), [](const Behaviour* a, const Behaviour* b) {
    if (a->order_ != b->order_) return a->order_ < b->order_;
    return a->seq_ < b->seq_;
  });
}

void Engine::runStarts() {
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b && !b->started_ && b->isActiveAndEnabled()) {
      b->started_ = true;
      b->start();
    }
  }
}

// ---------------------------------------------------------------- objects

GameObject* Engine::createObject(const std::string& name, Scene* scene) {
  auto go = std::make_unique<GameObject>(*this, name);
  GameObject* raw = go.get();
  raw->slot_ = objects_.size();
  objects_.push_back(std::move(go));
  ++objectsVersion_;
  Scene* s = scene ? scene : scenes_->activeScene();
  if (!s) s = scenes_->createScene("Untitled");
  raw->scene_ = s;
  s->roots.push_back(raw);
  return raw;
}

GameObject* Engine::createObject(const std::string& name, Transform* parent) {
  GameObject* go = createObject(name, parent ? parent->gameObject()->scene() : nullptr);
  if (parent) go->transform().setParent(parent, false);
  return go;
}

void Engine::destroy(GameObject* go) {
  if (!go || go->destroyRequested_) return;
  go->destroyRequested_ = true;
  destroyQueue_.emplace_back(go);
}

void Engine::destroy(Component* c) {
  if (!c || c->destroyRequested_) return;
  c->destroyRequested_ = true;
  destroyComponentQueue_.emplace_back(c);
}

void Engine::destroyImmediate(GameObject* go) {
  if (go) destroyObjectNow(go);
}

// onDisable and onDestroy run while the component is still attached, then its routines and list
// slot go, and the erase frees it, so the caller's pointer dangles afterwards. A component that
// was not awoken gets no onDestroy.
void Engine::destroyImmediate(Component* c) {
  if (!c) return;
  GameObject* go = c->gameObject();
  if (c->enableSent_) sendDisable(c);
  if (c->awoken_) c->onDestroy();
  if (c->isBehaviour()) unlinkBehaviour(static_cast<Behaviour*>(c));
  ++objectsVersion_;
  auto& comps = go->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it)
    if (it->get() == c) {
      comps.erase(it);
      ++go->componentsStamp_;
      break;
    }
}

// The slot is blanked instead of erased because a phase loop may be walking the list by index, and
// shifting entries would make it skip one. listed_ tells which of the two lists holds the
// behaviour.
void Engine::unlinkBehaviour(Behaviour* b) {
  stopRoutinesOf(b);
  if (b->listed_) {
    auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
    if (it != behaviours_.end()) {
      *it = nullptr;
      behavioursDirty_ = true;
    }
  } else {
    auto it = std::find(pendingBehaviours_.begin(), pendingBehaviours_.end(), b);
    if (it != pendingBehaviours_.end()) *it = nullptr;
  }
}

void Engine::destroyObjectNow(GameObject* go) {
  if (!go) return;
  // Children first so each sees its parent still in place during its hooks.
  while (go->transform().childCount() > 0)
    destroyObjectNow(go->transform().child(go->transform().childCount() - 1)->gameObject());
  // Separate passes let hooks still reach sibling components: first the disables, then the
  // onDestroy calls, then the unlinking.
  for (auto& c : go->components_)
    if (c->enableSent_) sendDisable(c.get());
  for (auto& c : go->components_)
    if (c->awoken_) c->onDestroy();
  for (auto& c : go->components_)
    if (c->isBehaviour()) unlinkBehaviour(static_cast<Behaviour*>(c.get()));
  if (go->transform().parent()) {
    go->transform().detach();
  } else if (go->scene_) {
    std::erase(go->scene_->roots, go);
  }
  go->components_.clear();
  ++go->componentsStamp_;
  ++objectsVersion_;
  size_t slot = go->slot_;
  // Swap and pop avoids shifting the list: with five objects, destroying slot 1 moves the last one
  // from slot 4 into it, so that object's stored slot must change too. The pop then frees the
  // destroyed object.
  if (slot < objects_.size() && objects_[slot].get() == go) {
    std::swap(objects_[slot], objects_.back());
    objects_[slot]->slot_ = slot;
    objects_.pop_back();
  }
}

// Hooks run by these destroys may queue more, so this loops until both queues are empty. A queue
// is moved out before its walk, since appending to it during the walk could invalidate the
// iteration. Entries whose target has already gone resolve to null.
void Engine::processDeferredDestroys() {
  while (!destroyComponentQueue_.empty() || !destroyQueue_.empty()) {
    auto comps = std::move(destroyComponentQueue_);
    destroyComponentQueue_.clear();
    for (auto& r : comps)
      if (Component* c = r.get()) destroyImmediate(c);
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : objs)
      if (GameObject* go = r.get()) destroyObjectNow(go);
  }
}

GameObject* Engine::instantiate(const std::string& templateName, Transform* parent) {
  const Json* desc = scenes_->templateDescription(templateName);
  if (!desc) {
    log_.error("instantiate: no template \"" + templateName + "\"");
    return nullptr;
  }
  Json entry = {{"template", templateName}};
  std::vector<GameObject*> created;
  Scene* scene = parent ? parent->gameObject()->scene() : scenes_->activeScene();
  if (!scene) scene = scenes_->createScene("Untitled");
  scenes_->instantiateDescription(entry, scene, parent, "template " + templateName, &created);
  return created.empty() ? nullptr : created.front();
}

GameObject* Engine::instantiate(const std::string& templateName, const Vec3& pos, const Quat& rot, Transform* parent) {
  GameObject* go = instantiate(templateName, parent);
  if (go) {
    go->transform().setPosition(pos);
    go->transform().setRotation(rot);
  }
  return go;
}

namespace {
// First half of a clone: copies the tree and records in cc.map which copy stands for which source.
// Copied fields may still refer to the original's objects until clone remaps them. It runs inside
// an awake batch, so the new components do not wake yet.
void cloneTree(Engine& e, GameObject* src, Transform* parent, Scene* scene, CloneContext& cc,
               std::vector<std::pair<Component*, const Component*>>& pairs, GameObject** out) {
  GameObject* dst = parent ? e.createObject(src->name, parent) : e.createObject(src->name, scene);
  dst->tag = src->tag;
  dst->layer = src->layer;
  dst->isStatic = src->isStatic;
  dst->transform().setLocalPosition(src->transform().localPosition());
  dst->transform().setLocalRotation(src->transform().localRotation());
  dst->transform().setLocalScale(src->transform().localScale());
  // Switched off before components are added, so componentAdded finds the object inactive and does
  // not queue them.
  if (!src->activeSelf()) dst->setActive(false);
  cc.map[src] = dst;
  cc.map[&src->transform()] = &dst->transform();
  for (auto& c : src->components()) {
    const TypeInfo* info = ComponentRegistry::global().find(c->typeName());
    if (!info) continue;  // unregistered types cannot be copied
    std::unique_ptr<Component> copy = info->copyWhole ? info->copyWhole(*c) : info->make();
    for (auto& f : info->fields) f.copy(*copy, *c);
    copy->setEnabled(c->enabled());
    Component* added = dst->addComponent(std::move(copy));
    cc.map[c.get()] = added;
    pairs.emplace_back(added, c.get());
  }
  if (out) *out = dst;
  for (Transform* ch : src->transform().children())
    cloneTree(e, ch->gameObject(), &dst->transform(), scene, cc, pairs, nullptr);
}
}  // namespace

GameObject* Engine::clone(GameObject* original, Transform* parent) {
  if (!original) return nullptr;
  CloneContext cc;
  std::vector<std::pair<Component*, const Component*>> pairs;
  GameObject* root = nullptr;
  beginAwakeBatch();
  Scene* scene = parent ? parent->gameObject()->scene() : scenes_->activeScene();
  cloneTree(*this, original, parent, scene, cc, pairs, &root);
  // cloneTree copied the local placement, which was relative to the original's parent. An original
  // at local x 1 under an unrotated, unscaled parent at x 10 would land at 1; this puts the copy
  // at 11.
  if (!parent && root) {
    root->transform().setPosition(original->transform().position());
    root->transform().setRotation(original->transform().rotation());
  }
  // Remapping waits for the complete map because a field may refer to an object copied later. The
  // lookup finds its type here, since cloneTree records pairs for registered types only.
  for (auto& [dst, src] : pairs) {
    const TypeInfo* info = ComponentRegistry::global().find(src->typeName());
    for (auto& f : info->fields) f.remap(*dst, cc);
  }
  endAwakeBatch();
  return root;
}

// Moves the whole tree, so calling it on a child takes the root and siblings along.
void Engine::dontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  GameObject* root = go->transform().root()->gameObject();
  Scene* ps = scenes_->persistentScene();
  if (root->scene_ == ps) return;
  std::erase(root->scene_->roots, root);
  ps->roots.push_back(root);
  root->setSceneRecursive(ps);
}

namespace {
void walkAll(GameObject* go, const std::function<void(GameObject*)>& fn) {
  fn(go);
  for (Transform* c : go->transform().children()) walkAll(c->gameObject(), fn);
}

// Active objects in the order forEachObject visits them; an inactive object's whole subtree is
// inactive, so it is passed over. Stops once `f` says so. The finders run at every start of a
// behaviour, so a level built at run time asks thousands of them.
template <class F>
bool walkActive(GameObject* go, F& f) {
  if (!go->activeInHierarchy()) return false;
  if (f(go)) return true;
  for (Transform* c : go->transform().children())
    if (walkActive(c->gameObject(), f)) return true;
  return false;
}

// The scene callback cannot end the walk by itself, so `done` makes the remaining roots fall
// through.
template <class F>
void eachActive(const SceneManager& scenes, F f) {
  bool done = false;
  scenes.eachLoadedScene([&](Scene* s) {
    for (GameObject* r : s->roots)
      if (!done && walkActive(r, f)) done = true;
  });
}
}  // namespace

void Engine::forEachObject(const std::function<void(GameObject*)>& fn) const {
  for (Scene* s : scenes_->loadedScenes()) {
    auto roots = s->roots;  // fn may not change the hierarchy, but be safe about it
    for (GameObject* r : roots) walkAll(r, fn);
  }
}

void Engine::forEachActiveObject(const std::function<bool(GameObject*)>& fn) const {
  eachActive(*scenes_, [&](GameObject* go) { return fn(go); });
}

GameObject* Engine::findWithTag(const std::string& tag) const {
  GameObject* found = nullptr;
  eachActive(*scenes_, [&](GameObject* go) {
    if (go->tag != tag) return false;
    found = go;
    return true;
  });
  return found;
}

std::vector<GameObject*> Engine::findAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  eachActive(*scenes_, [&](GameObject* go) {
    if (go->tag == tag) out.push_back(go);
    return false;
  });
  return out;
}

// A slash anchors the search at scene roots: "/Player/Gun" splits into root "Player" and rest
// "Gun", and "/Player" matches a root alone. A plain name matches at any depth. Inactive objects
// are not returned, and when one root fails, later roots of the same name are still tried.
GameObject* Engine::find(const std::string& nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  if (nameOrPath.find('/') != std::string::npos) {
    std::string p = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
    size_t slash = p.find('/');
    std::string rootName = p.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : p.substr(slash + 1);
    for (Scene* s : scenes_->loadedScenes())
      for (GameObject* r : s->roots)
        if (r->name == rootName) {
          Transform* t = rest.empty() ? &r->transform() : r->transform().find(rest);
          if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
    return nullptr;
  }
  GameObject* found = nullptr;
  eachActive(*scenes_, [&](GameObject* go) {
    if (go->name != nameOrPath) return false;
    found = go;
    return true;
  });
  return found;
}

// ---------------------------------------------------------------- lifecycle

void Engine::componentAdded(Component* c) {
  ++objectsVersion_;
  if (c->isBehaviour()) {
    auto* b = static_cast<Behaviour*>(c);
    b->seq_ = nextSeq_++;
    pendingBehaviours_.push_back(b);
  }
  if (c->gameObject()->activeInHierarchy()) {
    if (awakeBatch_ > 0)
      awakeQueue_.emplace_back(c);
    else
      wakeComponent(c);
  }
}

void Engine::wakeComponent(Component* c) {
  // Inside a batch even an object switched on wakes at the batch's end: a tree built and switched
  // on at run time then wakes with all of its parts on, as a loaded scene does.
  if (awakeBatch_ > 0) {
    awakeQueue_.emplace_back(c);
    return;
  }
  // awake runs once in a component's life, while enabling can repeat. The enable conditions are
  // read after awake because that hook may have switched the component or its object off.
  if (!c->awoken_) {
    c->awoken_ = true;
    c->awake();
  }
  if (c->isAlive() && c->enabled_ && !c->enableSent_ && c->gameObject()->activeInHierarchy()) sendEnable(c);
}

void Engine::sendEnable(Component* c) {
  c->enableSent_ = true;
  c->onEnable();
}

void Engine::sendDisable(Component* c) {
  c->enableSent_ = false;
  c->onDisable();
}

void Engine::beginAwakeBatch() { ++awakeBatch_; }

// Batches nest, and the outermost end does the waking. The counter is already 0 by then, so
// wakeComponent runs the hooks instead of queueing again. A component queued twice still gets its
// hooks once, through awoken_ and enableSent_.
void Engine::endAwakeBatch() {
  if (--awakeBatch_ > 0) return;
  auto queue = std::move(awakeQueue_);
  awakeQueue_.clear();
  for (auto& r : queue)
    if (Component* c = r.get())
      if (c->gameObject()->activeInHierarchy()) wakeComponent(c);
}

// ---------------------------------------------------------------- routines

void Routine::promise_type::unhandled_exception() { logger().error("a routine ended with an exception"); }

namespace {
// Freed routine frames by size class (64 bytes apart, up to 4 KB), each class a list threaded
// through the blocks themselves. Larger frames go straight to the heap.
constexpr std::size_t kFrameStep = 64, kFrameClasses = 64;
// Keeps one thread's freed coroutine frames for reuse; `alive` goes false when the pool is torn
// down, which sends later frames to the heap.
struct RoutineFramePool {
  void* free[kFrameClasses] = {};
  bool alive = true;
  ~RoutineFramePool() {
    alive = false;
    for (void*& head : free)
      while (head) {
        void* next = *static_cast<void**>(head);
        ::operator delete(head);
        head = next;
      }
  }
};
thread_local RoutineFramePool routineFrames;
// Rounds up to whole 64-byte units: 100 bytes is class 2, 4096 is class 64, and 4097 is class 65,
// too large for the pool.
std::size_t frameClass(std::size_t n) { return (n + kFrameStep - 1) / kFrameStep; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t n) {
  const std::size_t c = frameClass(n);
  if (c == 0 || c > kFrameClasses || !routineFrames.alive) return ::operator new(n);
  void*& head = routineFrames.free[c - 1];
  if (void* p = head) {
    head = *static_cast<void**>(p);
    return p;
  }
  // The full class size is allocated, so a block first made for 100 bytes can later serve 128.
  const std::size_t bytes = c * kFrameStep;
  return ::operator new(bytes);
}

void Routine::promise_type::operator delete(void* p, std::size_t n) noexcept {
  const std::size_t c = frameClass(n);
  if (!p) return;
  if (c == 0 || c > kFrameClasses || !routineFrames.alive) {
    ::operator delete(p);
    return;
  }
  void*& head = routineFrames.free[c - 1];
  *static_cast<void**>(p) = head;
  head = p;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  Engine* e = Engine::current();
  WaitState w = std::move(state);
  if (e) e->stampWait(w);
  h.promise().wait = std::move(w);
}

// The child shares the parent's owner, so stopping that behaviour's routines ends both. It runs to
// its first wait before the parent's record is stored; if it finishes at once, the parent resumes
// in a later pass.
void Routine::ChildAwaiter::await_suspend(Handle parent) {
  Engine* e = Engine::current();
  WaitState w;
  w.kind = WaitKind::Child;
  if (e && child && child->valid()) {
    RoutineHandle ch = e->startRoutine(parent.promise().owner, std::move(*child));
    w.child = ch.id;
  }
  if (e) e->stampWait(w);
  parent.promise().wait = std::move(w);
}

// Turns a relative delay into a deadline: 2 scaled seconds asked for at time 10 give a target of
// 12. The frame and step numbers let routineReady tell a wait made in the current frame or step
// from an older one.
void Engine::stampWait(WaitState& w) const {
  w.queuedFrame = time_.frameCount_;
  w.queuedStep = time_.stepCount_;
  if (w.kind == WaitKind::ScaledSeconds) w.target += time_.time_;
  if (w.kind == WaitKind::RealSeconds) w.target += time_.realtime_;
}

namespace wait {
namespace {
WaitAwaiter of(WaitKind k) {
  WaitState w;
  w.kind = k;
  return {std::move(w)};
}
}  // namespace
WaitAwaiter nextFrame() { return of(WaitKind::NextFrame); }
WaitAwaiter endOfFrame() { return of(WaitKind::EndOfFrame); }
WaitAwaiter fixedStep() { return of(WaitKind::FixedStep); }
WaitAwaiter seconds(float s) {
  WaitState w;
  if (s <= 0) {
    w.kind = WaitKind::NextFrame;
  } else {
    w.kind = WaitKind::ScaledSeconds;
    w.target = s;
  }
  return {std::move(w)};
}
WaitAwaiter realSeconds(float s) {
  WaitState w;
  w.kind = s <= 0 ? WaitKind::NextFrame : WaitKind::RealSeconds;
  w.target = s > 0 ? s : 0;
  return {std::move(w)};
}
WaitAwaiter until(std::function<bool()> cond) {
  WaitState w;
  w.kind = WaitKind::Until;
  w.cond = std::move(cond);
  return {std::move(w)};
}
}  // namespace wait

// The entry is listed before the first resume, so stopRoutine can find it while it runs. The
// handle stays in a local because nested starts may reallocate routines_. On return the routine
// may already have finished.
RoutineHandle Engine::startRoutine(Behaviour* owner, Routine routine) {
  if (!routine.valid()) return {};
  if (owner && !owner->gameObject()->activeInHierarchy()) {
    log_.warn("routine not started: object \"" + owner->gameObject()->name + "\" is inactive");
    return {};
  }
  Routine::Handle h = routine.release();
  uint64_t id = nextRoutineId_++;
  h.promise().id = id;
  h.promise().owner = owner;
  routines_.push_back(RoutineEntry{id, h, owner, owner ? owner->lifeToken() : nullptr});
  Engine* prev = g_current;
  makeCurrent();
  ++resumeDepth_;
  h.resume();
  --resumeDepth_;
  g_current = prev ? prev : this;
  if (resumeDepth_ == 0) sweepRoutines();
  return RoutineHandle{id};
}

// While a routine is running this only marks the entry; one that stops itself goes on to its next
// wait and is swept afterwards.
void Engine::stopRoutine(RoutineHandle h) {
  for (auto& r : routines_)
    if (r.id == h.id) r.stopped = true;
  if (resumeDepth_ == 0) sweepRoutines();
}

void Engine::stopRoutinesOf(Behaviour* owner) {
  for (auto& r : routines_)
    if (r.owner == owner) r.stopped = true;
  if (resumeDepth_ == 0) sweepRoutines();
}

bool Engine::routineRunning(RoutineHandle h) const {
  for (auto& r : routines_)
    if (r.id == h.id) return !r.stopped && !r.h.done();
  return false;
}

size_t Engine::routineCount() const {
  size_t n = 0;
  for (auto& r : routines_)
    if (!r.stopped && !r.h.done()) ++n;
  return n;
}

bool Engine::routineReady(const WaitState& w, Pass pass) const {
  switch (w.kind) {
    case WaitKind::None:
      return pass == Pass::Frame;
    case WaitKind::NextFrame:
      return pass == Pass::Frame && w.queuedFrame < time_.frameCount_;
    case WaitKind::EndOfFrame:
      return pass == Pass::EndOfFrame;
    case WaitKind::FixedStep:
      return pass == Pass::FixedStep && w.queuedStep < time_.stepCount_;
    case WaitKind::ScaledSeconds:
      // The small tolerance stops rounding in the summed clock from costing an extra frame.
      return pass == Pass::Frame && w.queuedFrame < time_.frameCount_ && time_.time_ >= w.target - 1e-9;
    case WaitKind::RealSeconds:
      return pass == Pass::Frame && w.queuedFrame < time_.frameCount_ && time_.realtime_ >= w.target - 1e-9;
    case WaitKind::Until:
      // The condition is tested last, so it is not called in other passes or in the frame it was
      // queued; an empty one counts as met.
      return pass == Pass::Frame && w.queuedFrame < time_.frameCount_ && (!w.cond || w.cond());
    // A parent is listed before its child, so it sees the finish in a later pass. By then the
    // child may have been swept, which is why a missing id counts as finished.
    case WaitKind::Child: {
      if (pass != Pass::Frame && pass != Pass::FixedStep && pass != Pass::EndOfFrame) return false;
      for (auto& r : routines_)
        if (r.id == w.child) return r.stopped || r.h.done();
      return true;
    }
  }
  return false;
}

// The count is taken up front, so routines started during this pass wait for a later one. No sweep
// runs while resumeDepth_ is above zero, which keeps the indices stable.
void Engine::resumeRoutines(Pass pass) {
  ++resumeDepth_;
  size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    if (routines_[i].stopped || routines_[i].h.done()) continue;
    if (routines_[i].ownerLife && !routines_[i].ownerLife->alive) {
      routines_[i].stopped = true;
      continue;
    }
    if (!routineReady(routines_[i].h.promise().wait, pass)) continue;
    // The handle is copied out because the resumed code may grow routines_. The old wait is
    // cleared before resuming, since the routine stores its next one in the same place.
    Routine::Handle h = routines_[i].h;
    h.promise().wait = WaitState{};
    h.resume();
  }
  --resumeDepth_;
  if (resumeDepth_ == 0) sweepRoutines();
}

// Destroying a suspended coroutine runs the destructors of its locals; doing that to a running one
// is undefined, hence the depth check in the callers. Handles are nulled first and the entries
// erased in a second walk.
void Engine::sweepRoutines() {
  for (auto& r : routines_)
    if ((r.stopped || r.h.done()) && r.h) {
      r.h.destroy();
      r.h = nullptr;
      r.stopped = true;
    }
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.h; });
}

RoutineHandle Behaviour::startRoutine(Routine routine) { return engine().startRoutine(this, std::move(routine)); }
void Behaviour::stopRoutine(RoutineHandle h) { engine().stopRoutine(h); }
void Behaviour::stopAllRoutines() { engine().stopRoutinesOf(this); }

}  // namespace tv
