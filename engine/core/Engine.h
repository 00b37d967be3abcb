#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"

namespace tv {

class SceneManager;
class Resources;
class Preferences;
struct Scene;

struct EngineOptions {
  bool headless = true;
  uint64_t seed = 12345;
  std::string assetDir;           // empty: the built-in assets folder
  std::string dataDir;            // empty: $XDG_DATA_HOME/tovika or ~/.local/share/tovika
  bool memoryPreferences = true;  // tests keep preferences in memory
  bool logEcho = false;
};

// The world: objects, the frame loop, clocks, routines and the engine's servers.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine most recently made (or the one running a frame) on this thread.
  static Engine* current();
  void makeCurrent();

  const EngineOptions& options() const { return options_; }
  bool headless() const { return options_.headless; }

  // One whole frame, in the engine's fixed order.
  void frame(float realDt);
  bool inFrame() const { return inFrame_; }

  Time& time() { return time_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  SceneManager& scenes() { return *scenes_; }
  Resources& resources() { return *resources_; }
  Preferences& prefs() { return *prefs_; }

  // Objects. New objects go into the active scene unless a scene is given.
  GameObject* createObject(const std::string& name, Scene* scene = nullptr);
  GameObject* createObject(const std::string& name, Transform* parent);
  void destroy(GameObject* go);  // at the end of the frame
  void destroy(Component* c);
  void destroyImmediate(GameObject* go);
  void destroyImmediate(Component* c);
  // Instantiates a template from assets/templates (by name) under a parent; awake runs at once.
  GameObject* instantiate(const std::string& templateName, Transform* parent = nullptr);
  GameObject* instantiate(const std::string& templateName, const Vec3& pos, const Quat& rot,
                          Transform* parent = nullptr);
  // Copies a live object (registered fields; references inside the copy point into the copy).
  GameObject* clone(GameObject* original, Transform* parent = nullptr);
  void dontDestroyOnLoad(GameObject* go);

  // Finding. Tag and name searches see active objects only, in scene load order, then hierarchy.
  GameObject* findWithTag(const std::string& tag) const;
  std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
  GameObject* find(const std::string& nameOrPath) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    if (!includeInactive) {
      forEachActiveObject([&](GameObject* go) { return (found = go->getComponent<T>()) != nullptr; });
      return found;
    }
    forEachObject([&](GameObject* go) {
      if (!found) found = go->getComponent<T>();
    });
    return found;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    auto take = [&](GameObject* go) {
      for (T* c : go->getComponents<T>()) out.push_back(c);
      return false;
    };
    if (includeInactive)
      forEachObject([&](GameObject* go) { take(go); });
    else
      forEachActiveObject(take);
    return out;
  }
  // The T of every active object with the tag (objects without one are left out), in
  // findAllWithTag order.
  template <class T>
  std::vector<T*> componentsWithTag(const std::string& tag) const {
    std::vector<T*> out;
    forEachActiveObject([&](GameObject* go) {
      if (go->tag == tag)
        if (T* c = go->getComponent<T>()) out.push_back(c);
      return false;
    });
    return out;
  }
  // Every object of every loaded scene, in load then hierarchy order.
  void forEachObject(const std::function<void(GameObject*)>& fn) const;
  // The active ones among them, in the same order (an inactive object's subtree is passed over),
  // until `fn` returns true.
  void forEachActiveObject(const std::function<bool(GameObject*)>& fn) const;
  size_t objectCount() const { return objects_.size(); }
  // Moves whenever an object or a component is made or destroyed (also when one goes and another
  // comes in the same frame, which leaves the count as it was): a cache of what the world holds
  // stays good while this stands still.
  uint64_t objectsVersion() const { return objectsVersion_; }

  // Servers.
  template <class S>
  S* service() const {
    auto it = serviceIndex_.find(std::type_index(typeid(S)));
    return it == serviceIndex_.end() ? nullptr : static_cast<S*>(it->second);
  }
  template <class S>
  S* addService(std::unique_ptr<S> s) {
    S* raw = s.get();
    serviceIndex_[std::type_index(typeid(S))] = raw;
    services_.push_back(std::move(s));
    return raw;
  }
  const std::vector<std::unique_ptr<Service>>& services() const { return services_; }

  // Routines (used through Behaviour::startRoutine).
  RoutineHandle startRoutine(Behaviour* owner, Routine routine);
  void stopRoutine(RoutineHandle h);
  void stopRoutinesOf(Behaviour* owner);
  bool routineRunning(RoutineHandle h) const;
  size_t routineCount() const;
  // Marks a wait with the present frame and step, and turns durations into deadlines.
  void stampWait(WaitState& w) const;

  // Scene loading builds many objects before any of them wakes; awake then runs in creation order.
  void beginAwakeBatch();
  void endAwakeBatch();

  // Called by the components themselves.
  void componentAdded(Component* c);
  void wakeComponent(Component* c);
  void sendEnable(Component* c);
  void sendDisable(Component* c);

  // Exit request (quit from the game or a closed window).
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Destroys everything now (scene unloads, shutdown).
  void destroyObjectNow(GameObject* go);

 private:
  struct RoutineEntry {
    uint64_t id;
    Routine::Handle h;
    Behaviour* owner;
    std::shared_ptr<LifeToken> ownerLife;
    bool stopped = false;
  };
  enum class Pass { Frame, EndOfFrame, FixedStep };

  void mergePendingBehaviours();
  void runStarts();
  void resumeRoutines(Pass pass);
  bool routineReady(const WaitState& w, Pass pass) const;
  void sweepRoutines();
  void processDeferredDestroys();
  void removeFromLists(GameObject* go);
  void unlinkBehaviour(Behaviour* b);
  void physicsPhase(float scaledDt);

  friend class Routine;
  friend struct WaitAwaiter;
  friend class SceneManager;

  EngineOptions options_;
  Time time_;
  Log log_;
  Random random_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::unique_ptr<Service>> services_;
  std::unordered_map<std::type_index, Service*> serviceIndex_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  uint64_t objectsVersion_ = 0;
  std::vector<Behaviour*> behaviours_;  // sorted by (order, creation); null entries are swept
  std::vector<Behaviour*> pendingBehaviours_;
  uint64_t nextSeq_ = 1;
  bool behavioursDirty_ = false;

  std::vector<RoutineEntry> routines_;
  uint64_t nextRoutineId_ = 1;
  int resumeDepth_ = 0;

  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  int awakeBatch_ = 0;
  std::vector<Ref<Component>> awakeQueue_;
  bool inFrame_ = false;
  bool quitRequested_ = false;
};

}  // namespace tv
