/*
 * Turns JSON scene descriptions into live object trees and tracks which scenes are loaded. A build
 * list maps indices to names and description files; load requests are checked against it, then
 * land at once or wait in pending_ for processPending. loadNow creates the Scene and hands its
 * object list to instantiateDescription, which builds the trees through buildObject, recursing
 * into children and templates, and then runs the deferred steps. Unloaded scenes move from scenes_
 * to graveyard_, where their pointers stay valid for a while. A faulty object, component or field
 * is reported and skipped while the rest is built.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"

namespace tv {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
SceneManager::~SceneManager() = default;

// Replaces the build list only after the new file has proved to be a scene list, so a failed read
// leaves the previous list in force.
bool SceneManager::loadBuildList(const std::string& relPath) {
  auto text = engine_.resources().loadText(relPath);
  if (!text) {
    engine_.log().error("scenes: no build list " + relPath);
    return false;
  }
  Json j = parseJsonText(*text);
  if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    engine_.log().error("scenes: build list " + relPath + " is not a scene list");
    return false;
  }
  build_.clear();
  for (auto& e : j["scenes"]) {
    BuildEntry b;
    if (e.is_string()) {
      b.name = e.get<std::string>();
    } else if (e.is_object()) {
      b.name = jsonString(e, "name");
      b.file = jsonString(e, "file");
    }
    // An entry of another kind is still added, blank, because an entry's position is its build
    // index: in ["A", 5, {"name": "B"}] the scene B keeps index 2.
    build_.push_back(b);
  }
  return true;
}

std::string SceneManager::sceneNameAt(int i) const {
  return (i >= 0 && i < static_cast<int>(build_.size())) ? build_[static_cast<size_t>(i)].name : "";
}

// False also for an entry given as a plain string, which has a name but no file.
bool SceneManager::hasSceneFile(int i) const {
  return i >= 0 && i < static_cast<int>(build_.size()) && !build_[static_cast<size_t>(i)].file.empty();
}

// The gate for load requests by index. Code further down indexes build_ without a range check and
// relies on this one.
bool SceneManager::loadable(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    engine_.log().error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
    return false;
  }
  if (!hasSceneFile(buildIndex)) {
    engine_.log().error("Scene with build index " + std::to_string(buildIndex) + " ('" + sceneNameAt(buildIndex) +
                        "') couldn't be loaded: the build list gives it no scene file");
    return false;
  }
  return true;
}

// Only the part after the last slash counts, so "Levels/Menu" finds "Menu". With duplicate names
// the lowest index wins; -1 means none.
int SceneManager::buildIndexOf(const std::string& nameIn) const {
  std::string name = nameIn;
  if (size_t slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  for (size_t i = 0; i < build_.size(); ++i)
    if (build_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool SceneManager::resolveIndex(const std::string& name, int& index) const {
  index = buildIndexOf(name);
  if (index < 0) {
    engine_.log().error("Scene '" + name + "' couldn't be loaded: it is not in the build list");
    return false;
  }
  return true;
}

void SceneManager::queue(Pending p) { pending_.push_back(std::move(p)); }

SceneManager::Pending SceneManager::makePending(int index, LoadMode mode, std::shared_ptr<AsyncOperation> op,
                                                bool async) {
  Pending p;
  p.buildIndex = index;
  p.mode = mode;
  p.op = std::move(op);
  p.async = async;
  return p;
}

// Outside a frame the scene is loaded before this returns. Inside one it is queued for
// processPending, so the caller goes on running with the old scenes in place. A Single load asked
// for while loads land also waits, since it would unload the scene still being built.
void SceneManager::loadScene(int buildIndex, LoadMode mode) {
  if (!loadable(buildIndex)) return;
  // An additive load asked for while the frame's loads land (a new scene's awake asking for its
  // parts) lands with them, as it would outside a frame.
  if (!engine_.inFrame() || (processing_ && mode == LoadMode::Additive)) {
    loadNow(buildIndex, mode, nullptr);
    return;
  }
  queue(makePending(buildIndex, mode, nullptr, false));
}

void SceneManager::loadScene(const std::string& name, LoadMode mode) {
  int i;
  if (resolveIndex(name, i)) loadScene(i, mode);
}

// Only queues the request; the description is first read by processPending. The result is null
// when the index is refused, so callers must check it before use.
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex, LoadMode mode) {
  if (!loadable(buildIndex)) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  queue(makePending(buildIndex, mode, op, true));
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name, LoadMode mode) {
  int i;
  if (!resolveIndex(name, i)) return nullptr;
  return loadSceneAsync(i, mode);
}

// The persistent scene cannot be unloaded, and null or already unloaded scenes give a null
// operation. The scene stays loaded until processPending reaches the request.
std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(Scene* s) {
  if (!s || !s->isLoaded || s->persistent) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  // The mode is only a filler here: processPending looks at the unload flag first and never reads
  // the mode of an unload.
  Pending p = makePending(s->buildIndex, LoadMode::Additive, op, true);
  p.unload = true;
  p.unloadScene = s;
  queue(std::move(p));
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(const std::string& name) {
  Scene* s = sceneByName(name);
  if (!s) {
    engine_.log().warn("Scene '" + name + "' is not loaded: nothing to unload");
    return nullptr;
  }
  return unloadSceneAsync(s);
}

std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(int buildIndex) {
  Scene* s = sceneByBuildIndex(buildIndex);
  if (!s) {
    engine_.log().warn("Scene " + std::to_string(buildIndex) + " is not loaded: nothing to unload");
    return nullptr;
  }
  return unloadSceneAsync(s);
}

// The active scene must be loaded and must not be the persistent one; a refusal leaves the current
// choice as it was.
bool SceneManager::setActiveScene(Scene* s) {
  if (!s || !s->isLoaded || s->persistent) return false;
  active_ = s;
  return true;
}

// Searches scenes_ in load order, so the first of several scenes with one name is returned. The
// persistent scene lives outside scenes_ and is not found by name, by build index or by position.
Scene* SceneManager::sceneByName(const std::string& nameIn) const {
  std::string name = nameIn;
  if (size_t slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  for (auto& s : scenes_)
    if (s->name == name) return s.get();
  return nullptr;
}

Scene* SceneManager::sceneByBuildIndex(int i) const {
  for (auto& s : scenes_)
    if (s->buildIndex == i) return s.get();
  return nullptr;
}

Scene* SceneManager::sceneAt(int i) const {
  return (i >= 0 && i < sceneCount()) ? scenes_[static_cast<size_t>(i)].get() : nullptr;
}

// Returns a separate list of pointers, so a caller can unload scenes while walking it. The
// persistent scene, once made, comes last.
std::vector<Scene*> SceneManager::loadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  if (persistent_) out.push_back(persistent_.get());
  return out;
}

// Makes an empty scene at run time. It keeps the build index -1 and becomes active only when no
// other scene is.
Scene* SceneManager::createScene(const std::string& name) {
  auto s = std::make_unique<Scene>();
  s->name = name;
  s->handle = nextHandle_++;
  s->isLoaded = true;
  Scene* raw = s.get();
  scenes_.push_back(std::move(s));
  if (!active_) active_ = raw;
  return raw;
}

// Made on first use and then kept. It draws its handle from the same counter as other scenes, so
// the two cannot share one.
Scene* SceneManager::persistentScene() {
  if (!persistent_) {
    persistent_ = std::make_unique<Scene>();
    persistent_->name = "DontDestroyOnLoad";
    persistent_->handle = nextHandle_++;
    persistent_->isLoaded = true;
    persistent_->persistent = true;
  }
  return persistent_.get();
}

// Expects an index that passed loadable. Whatever goes wrong with the file, out ends up a JSON
// object and the result is true: a missing or broken description gives an empty scene instead of
// stopping the load.
bool SceneManager::readDescription(int buildIndex, Json& out) {
  const BuildEntry& b = build_[static_cast<size_t>(buildIndex)];
  auto text = engine_.resources().loadText(b.file);
  if (!text) {
    engine_.log().error("scenes: missing description " + b.file + " for scene " + b.name + "; loading it empty");
    out = Json::object();
    return true;
  }
  std::string why = "not a JSON object";
  out = parseJsonText(*text, &why);
  if (out.is_discarded() || !out.is_object()) {
    engine_.log().error("scenes: description " + b.file + " is " + why + "; loading scene " + b.name + " empty");
    out = Json::object();
  }
  return true;
}

// Loads a scene at once. Pass null to have the description read here, or one read earlier, whose
// "objects" are moved out and cannot be used again. The read comes before the old scenes are
// unloaded.
Scene* SceneManager::loadNow(int buildIndex, LoadMode mode, Json* parsed) {
  Json local;
  if (!parsed) {
    readDescription(buildIndex, local);
    parsed = &local;
  }
  if (mode == LoadMode::Single) {
    // unloadNow erases from scenes_, so the loop walks a separate list.
    auto old = loadedScenes();
    for (Scene* s : old)
      if (!s->persistent) unloadNow(s);
    engine_.time().levelLoadTime_ = engine_.time().time_;
  }
  auto s = std::make_unique<Scene>();
  s->name = build_[static_cast<size_t>(buildIndex)].name;
  s->path = build_[static_cast<size_t>(buildIndex)].file;
  s->buildIndex = buildIndex;
  s->handle = nextHandle_++;
  s->isLoaded = true;
  Scene* raw = s.get();
  scenes_.push_back(std::move(s));
  // Set before the objects are built, so code that runs during the build already sees the new
  // active scene.
  if (mode == LoadMode::Single || !active_) active_ = raw;
  // The description is the caller's to give up: its objects move into the root list (a copy of
  // the boss arena's took 2 to 3 ms of its build frame).
  Json root = Json::object();
  auto objects = parsed->find("objects");
  root["children"] = objects != parsed->end() ? std::move(*objects) : Json::array();
  instantiateDescription(root, raw, nullptr, raw->name, nullptr);
  // Services hear of the scene only after its objects are built and its deferred steps have run.
  for (auto& svc : engine_.services()) svc->sceneLoaded(engine_, *raw);
  // Said once the scene stands, so what watches the game from outside (a window test) can follow.
  engine_.log().info("scenes: loaded " + raw->name + (mode == LoadMode::Additive ? " (additive)" : ""));
  return raw;
}

// Services are told first, while the objects still exist. The loop then relies on destroyObjectNow
// taking the object out of roots; otherwise it would not end.
void SceneManager::unloadNow(Scene* s) {
  if (!s) return;
  for (auto& svc : engine_.services()) svc->sceneUnloading(engine_, *s);
  while (!s->roots.empty()) engine_.destroyObjectNow(s->roots.back());
  s->isLoaded = false;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [s](auto& p) { return p.get() == s; });
  if (it != scenes_.end()) {
    graveyard_.push_back(std::move(*it));  // callers may still hold the pointer this frame
    scenes_.erase(it);
  }
  // With the active scene gone, the earliest loaded one left takes over, or none.
  if (active_ == s) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

// The persistent scene is emptied but not removed, so pointers to it stay good.
void SceneManager::unloadAllNow() {
  while (!scenes_.empty()) unloadNow(scenes_.back().get());
  if (persistent_) {
    while (!persistent_->roots.empty()) engine_.destroyObjectNow(persistent_->roots.back());
  }
}

// Carries out the queued requests in order. An asynchronous load needs at least two calls: the
// first reads its description and sets progress to 0.9, a later one builds the scene once
// activation is allowed.
void SceneManager::processPending() {
  // At 65 entries the oldest 32 are freed and 33 stay. Trimming before the work means a scene
  // unloaded in this pass outlives it.
  if (graveyard_.size() > 64) graveyard_.erase(graveyard_.begin(), graveyard_.begin() + 32);
  // The queue is taken over whole, so requests made during the loop go into a fresh pending_ and
  // do not disturb the iteration; they wait for the next call.
  auto work = std::move(pending_);
  pending_.clear();
  std::vector<Pending> keep;
  processing_ = true;
  for (auto& p : work) {
    if (p.unload) {
      Scene* s = p.unloadScene;
      // An earlier request in this pass, such as a Single load, may have removed the scene
      // already. Only the address is compared, and the operation is marked done either way, so a
      // waiting caller is not left hanging.
      bool stillThere = std::any_of(scenes_.begin(), scenes_.end(), [s](auto& q) { return q.get() == s; });
      if (stillThere) unloadNow(s);
      if (p.op) {
        p.op->progress_ = 1;
        p.op->done_ = true;
      }
      continue;
    }
    if (!p.async) {
      loadNow(p.buildIndex, p.mode, nullptr);
      continue;
    }
    // Async: the description is read in one frame, the scene comes alive in a later one.
    if (!p.parsedOk) {
      readDescription(p.buildIndex, p.parsed);
      p.parsedOk = true;
      p.op->progress_ = 0.9f;
      // Moved along with its parsed description, so the file is not read again however long
      // activation is held back.
      keep.push_back(std::move(p));
      continue;
    }
    if (!p.op->allowSceneActivation) {
      keep.push_back(std::move(p));
      continue;
    }
    loadNow(p.buildIndex, p.mode, &p.parsed);
    p.op->progress_ = 1;
    p.op->done_ = true;
  }
  processing_ = false;
  // Loads still waiting stay ahead of the new requests.
  for (auto& p : pending_) keep.push_back(std::move(p));  // queued by awake of a new scene
  pending_ = std::move(keep);
}

// Parses each template once and returns a pointer into the cache. Failures are not cached, so a
// missing or broken template is looked up again at the next request.
const Json* SceneManager::templateDescription(const std::string& name) {
  // The cache is node-based: loading a template nested in another must not move the outer one,
  // which is still being read.
  if (auto it = templateCache_.find(name); it != templateCache_.end()) return &it->second;
  auto text = engine_.resources().loadText("templates/" + name);
  if (!text) return nullptr;
  std::string why = "not a JSON object";
  Json j = parseJsonText(*text, &why);
  if (j.is_discarded() || !j.is_object()) {
    engine_.log().error("templates: " + name + " is " + why);
    return nullptr;
  }
  return &templateCache_.emplace(name, std::move(j)).first->second;
}

namespace {
// Far deeper than any authored scene; a deeper file is cut off instead of running out of stack.
constexpr int kMaxObjectDepth = 128;
// The most objects one scene or template instance may build: 20 times the largest shipped scene
// (memory_street, about 2,300 with its templates). Ten small templates each holding eight copies
// of the next would otherwise build 8^9 objects; neither the cycle check nor the depth sees that.
constexpr int kMaxObjectsBuilt = 50000;

// What is left of the object budget of the description being instantiated (nested
// instantiations keep their own).
struct ObjectBudget {
  // Counts down as buildObject creates objects; at zero further entries are refused.
  int left = kMaxObjectsBuilt;
  // Keeps the report to one, however many entries are refused afterwards.
  bool said = false;
};
// Points at the budget of the innermost instantiateDescription running on this thread, and is null
// outside one.
thread_local ObjectBudget* g_budget = nullptr;

// Sets only the parts of the pose that are present and readable. On a template instance the others
// keep the template's values. Values are local to the parent, with rotation as Euler angles.
void applyPose(const Json& d, GameObject* go, BindContext& ctx) {
  Vec3 v;
  if (d.contains("position") && FieldCodec<Vec3>::read(d["position"], v, ctx)) go->transform().setLocalPosition(v);
  if (d.contains("rotation") && FieldCodec<Vec3>::read(d["rotation"], v, ctx)) go->transform().setLocalEulerAngles(v);
  if (d.contains("scale") && FieldCodec<Vec3>::read(d["scale"], v, ctx)) go->transform().setLocalScale(v);
}

// Writes the given fields into a component through its type's field table. An unknown or
// unreadable field is reported and the loop goes on, so one bad value does not cost the others.
void applyFields(Component* c, const TypeInfo* info, const Json& fields, BindContext& ctx) {
  if (!fields.is_object()) return;
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const FieldInfo* f = info->field(it.key());
    if (!f) {
      ctx.report("component " + info->name + " has no field \"" + it.key() + "\"");
      continue;
    }
    if (!f->read(*c, it.value(), ctx))
      ctx.report("field " + info->name + "." + it.key() + " has a value of the wrong kind or out of range");
  }
}
}  // namespace

// Builds one entry and everything below it. A template entry first builds the template by
// recursion and then applies its own keys on top, so name, pose, components and children of the
// instance change or extend what the template made. Null means the entry was skipped, with the
// reason reported.
GameObject* SceneManager::buildObject(const Json& d, Scene* scene, Transform* parent, BindContext& ctx,
                                      const std::string& parentPath, std::vector<GameObject*>* created,
                                      bool templateRoot) {
  if (!d.is_object()) {
    ctx.report("an object entry is not a JSON object");
    return nullptr;
  }
  // Each level of children and each step into a template adds one to the depth, so both kinds of
  // nesting share the limit.
  if (ctx.depth >= kMaxObjectDepth) {
    ctx.report("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels; the rest is skipped");
    return nullptr;
  }
  if (g_budget && g_budget->left <= 0) {
    if (!g_budget->said) {
      g_budget->said = true;
      std::string where =
          d.contains("template") && d["template"].is_string()
              ? "template \"" + d["template"].get<std::string>() + "\""
              : (ctx.templateChain.empty() ? "the description" : "template \"" + ctx.templateChain.back() + "\"");
      ctx.report("more than " + std::to_string(kMaxObjectsBuilt) + " objects built, at " + where +
                 "; the rest is skipped");
    }
    return nullptr;
  }
  const Json* tmpl = nullptr;
  std::string tmplName;
  if (d.contains("template") && d["template"].is_string()) {
    tmplName = d["template"].get<std::string>();
    auto& chain = ctx.templateChain;
    // The chain holds the templates being built right now. If A contains B and B contains A, the
    // inner A is found in it and the report reads "A -> B -> A". Two separate instances of one
    // template side by side are fine, as the first has left the chain by then.
    if (std::find(chain.begin(), chain.end(), tmplName) != chain.end()) {
      std::string names;
      for (auto& n : chain) names += n + " -> ";
      ctx.report("template cycle " + names + tmplName + "; the inner instance is skipped");
      return nullptr;
    }
    tmpl = templateDescription(tmplName);
    // An unknown template is reported, but the entry is still built as a plain object with its own
    // keys.
    if (!tmpl) ctx.report("no template \"" + tmplName + "\"");
  }
  // Put back at the end, so after an instance the entries beside it resolve "./" from the
  // enclosing root again.
  GameObject* savedRoot = ctx.root;
  GameObject* go = nullptr;
  if (tmpl) {
    ctx.templateChain.push_back(tmplName);
    ++ctx.depth;
    go = buildObject(*tmpl, scene, parent, ctx, parentPath, nullptr, true);
    --ctx.depth;
    ctx.templateChain.pop_back();
    if (!go) return nullptr;
    // The instance's own components, children and overrides resolve "./" from the instance root
    // too.
    ctx.root = go;
  } else {
    std::string name = jsonString(d, "name", "GameObject");
    // Charged only where an object is really created. An instance entry costs nothing itself,
    // since the recursion pays: a template of one root and two plain children takes 3.
    if (g_budget) --g_budget->left;
    go = parent ? engine_.createObject(name, parent) : engine_.createObject(name, scene);
    if (templateRoot) ctx.root = go;  // "./" references inside a template start here
  }
  if (d.contains("name") && d["name"].is_string()) go->name = d["name"].get<std::string>();
  // Taken after the instance's own name is applied, so reports for what follows name the object as
  // it ends up.
  std::string path = parentPath.empty() ? go->name : parentPath + "/" + go->name;
  // Building a template leaves the path of an inner object in the context, so it is set again
  // before this entry's fields are read.
  ctx.objectPath = path;
  if (d.contains("tag") && d["tag"].is_string()) go->tag = d["tag"].get<std::string>();
  // A number that does not fit an int, such as 3000000000, is ignored and the layer stays as it
  // was.
  if (d.contains("layer") && d["layer"].is_number_integer() && std::in_range<int>(d["layer"].get<std::int64_t>()))
    go->layer = d["layer"].get<int>();
  if (d.contains("static") && d["static"].is_boolean()) go->isStatic = d["static"].get<bool>();
  applyPose(d, go, ctx);
  // Only false has an effect; true or a missing key leaves the object's state alone.
  if (d.contains("active") && d["active"].is_boolean() && !d["active"].get<bool>()) go->setActive(false);
  if (created) created->push_back(go);

  if (d.contains("components") && d["components"].is_array()) {
    for (auto& cd : d["components"]) {
      ctx.objectPath = path;
      std::string type = jsonString(cd, "type");
      const TypeInfo* info = ComponentRegistry::global().find(type);
      if (!info) {
        ctx.report("unknown component type \"" + type + "\"");
        continue;
      }
      std::unique_ptr<Component> c = info->make();
      Component* raw = c.get();
      // The enabled state and the fields are set before the component is attached, so it joins the
      // object with its described values in place.
      if (cd.contains("enabled") && cd["enabled"].is_boolean()) raw->setEnabled(cd["enabled"].get<bool>());
      if (cd.contains("fields")) applyFields(raw, info, cd["fields"], ctx);
      go->addComponent(std::move(c));
    }
  }
  if (d.contains("children") && d["children"].is_array()) {
    ++ctx.depth;
    // Siblings are built in file order, and one that is refused does not stop those after it.
    for (auto& ch : d["children"]) buildObject(ch, scene, &go->transform(), ctx, path, nullptr);
    --ctx.depth;
  }

  // Overrides of a template instance: [{ "path": "Child/Sub", "type": "X", "fields": {...} }].
  if (d.contains("overrides") && d["overrides"].is_array()) {
    // Overrides come after the children, so they can reach objects added by this entry as well as
    // those from the template. An empty path means the object itself. Fields that an override does
    // not name keep their values.
    for (auto& o : d["overrides"]) {
      if (!o.is_object()) continue;
      std::string sub = jsonString(o, "path");
      Transform* t = sub.empty() ? &go->transform() : go->transform().find(sub);
      ctx.objectPath = path + (sub.empty() ? "" : "/" + sub);
      if (!t) {
        ctx.report("override names no child \"" + sub + "\"");
        continue;
      }
      std::string type = jsonString(o, "type");
      Component* c = t->gameObject()->getComponent(type);
      const TypeInfo* info = ComponentRegistry::global().find(type);
      if (!c || !info) {
        ctx.report("override names no component \"" + type + "\"");
        continue;
      }
      if (o.contains("enabled") && o["enabled"].is_boolean()) c->setEnabled(o["enabled"].get<bool>());
      if (o.contains("fields")) applyFields(c, info, o["fields"], ctx);
    }
  }
  ctx.root = savedRoot;
  return go;
}

// Builds a description into a scene, either as a list of roots or as one object under an optional
// parent. Problems inside it go to the context's reports; the result is true regardless.
bool SceneManager::instantiateDescription(const Json& desc, Scene* scene, Transform* parent,
                                          const std::string& sourceName, std::vector<GameObject*>* created) {
  BindContext ctx;
  ctx.engine = &engine_;
  ctx.scene = scene;
  ctx.source = sourceName;
  // Finds the object a reference names. "." is the current template root and "./Arm/Hand" is
  // searched below it; "/Door/Lock" and "Door/Lock" both start at the scene's roots.
  ctx.resolve = [scene](const std::string& pathIn, GameObject* root) -> GameObject* {
    std::string p = pathIn;
    if (p == ".") return root;
    if (p.rfind("./", 0) == 0) {
      if (!root) return nullptr;
      Transform* t = root->transform().find(p.substr(2));
      return t ? t->gameObject() : nullptr;
    }
    if (!p.empty() && p[0] == '/') p = p.substr(1);
    size_t slash = p.find('/');
    std::string first = p.substr(0, slash);
    for (GameObject* r : scene->roots) {
      if (r->name != first) continue;
      if (slash == std::string::npos) return r;
      // When several roots share the name, the next is tried if this one has no such child.
      if (Transform* t = r->transform().find(p.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
  };
  ObjectBudget budget;
  // The previous pointer is kept because an instantiation can start inside another; each gets its
  // full budget and the outer one then carries on with its own count.
  ObjectBudget* outer = std::exchange(g_budget, &budget);
  // The batch stays open until the deferred steps have run, so references to objects built later
  // in the description are filled in before it ends.
  engine_.beginAwakeBatch();
  // This is the shape loadNow passes in, { "children": [...] }: each child becomes a scene root.
  // Under a parent the same JSON builds one object named "GameObject" that holds the children.
  bool isRootList = !desc.contains("name") && !desc.contains("template") && desc.contains("children") && !parent &&
                    !desc.contains("components");
  if (isRootList) {
    for (auto& ch : desc["children"]) {
      GameObject* go = buildObject(ch, scene, nullptr, ctx, "", nullptr);
      if (go && created) created->push_back(go);
    }
  } else {
    GameObject* go = buildObject(desc, scene, parent, ctx, parent ? parent->path() : "", nullptr);
    if (go && created) created->push_back(go);
  }
  // A step may add more (a reference read inside a deferred reader), so no range-for.
  for (size_t i = 0; i < ctx.deferred.size(); ++i)
    if (auto fn = ctx.deferred[i].fn) fn();
  g_budget = outer;
  engine_.endAwakeBatch();
  return true;
}

}  // namespace tv
