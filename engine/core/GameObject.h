#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace tv {

class Component;
class Engine;
struct Scene;

// An object's layer: reads as an int; a write that changes it tells the object's transform
// watchers, so the physics server looks at that object's colliders again.
class ObjectLayer {
 public:
  explicit ObjectLayer(Transform& t) : transform_(t) {}
  ObjectLayer(const ObjectLayer&) = delete;
  ObjectLayer& operator=(const ObjectLayer& o) { return *this = o.value_; }
  ObjectLayer& operator=(int v) {
    if (v != value_) {
      value_ = v;
      transform_.notifyWatchers();
    }
    return *this;
  }
  operator int() const { return value_; }

 private:
  Transform& transform_;
  int value_ = 0;
};

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  ObjectLayer layer{transform_};
  // Never moves again: the renderer may draw it together with others of the same look.
  bool isStatic = false;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return *engine_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);
  bool compareTag(const std::string& t) const { return tag == t; }
  bool destroyRequested() const { return destroyRequested_; }

  template <class T, class... A>
  T* addComponent(A&&... args) {
    return static_cast<T*>(addComponent(std::make_unique<T>(std::forward<A>(args)...)));
  }
  Component* addComponent(std::unique_ptr<Component> c);
  // By registered type name.
  Component* addComponent(const std::string& typeName);

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get())) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    return out;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* p = getComponent<T>()) return p;
    for (Transform* c : transform_.children())
      if (T* p = c->gameObject()->getComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* p = t->gameObject()->getComponent<T>()) return p;
    return nullptr;
  }
  Component* getComponent(const std::string& typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Moves whenever a component is added or removed: what a component found on its object stays
  // valid while this stands still.
  uint64_t componentsStamp() const { return componentsStamp_; }

  // Index among the roots of its scene (for a root object).
  int rootIndex() const;
  void setRootIndex(int i);

 private:
  friend class Transform;
  friend class Engine;
  friend class SceneManager;

  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    for (Transform* c : transform_.children()) c->gameObject()->collectInChildren<T>(out, includeInactive);
  }
  void onParentChanged(bool wasRoot);
  void refreshActive();
  void setSceneRecursive(Scene* s);

  Engine* engine_;
  Scene* scene_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t componentsStamp_ = 1;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  size_t slot_ = 0;
};

}  // namespace tv

#include "engine/core/Component.h"
