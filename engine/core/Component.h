#pragma once
#include <string>

#include "engine/core/Contact.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace tv {
class Component;
void setTypeName(Component& c, const std::string& name);
}  // namespace tv

namespace tv {

class Engine;
class GameObject;
class Transform;

// Anything attached to an object. Engine-side components (colliders, renderers) use the
// enable/disable hooks to register with their servers.
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return go_; }
  Transform* transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  // True once destroy has been asked for (the object goes at the end of the frame).
  bool destroyRequested() const { return destroyRequested_; }

  template <class T>
  T* getComponent() const;

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  virtual bool isBehaviour() const { return false; }
  // The name the type is registered under ("" if it is not).
  const std::string& typeName() const { return typeName_; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class ComponentRegistry;
  friend void setTypeName(Component& c, const std::string& name);
  GameObject* go_ = nullptr;
  std::string typeName_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableSent_ = false;  // onEnable delivered and onDisable not yet
  bool destroyRequested_ = false;
};

// A component with per-frame, per-step and contact hooks.
class Behaviour : public Component {
 public:
  bool isBehaviour() const override { return true; }
  // Lower runs first in every phase; equal values run in creation order.
  virtual int executionOrder() const { return 0; }

  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}

  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}

  // Runs the routine at once up to its first wait. The routine belongs to this behaviour:
  // deactivating or destroying the object ends it; disabling the behaviour does not.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();

  bool started() const { return started_; }

 private:
  friend class Engine;
  bool started_ = false;
  bool listed_ = false;
  uint64_t seq_ = 0;
  int order_ = 0;
};

}  // namespace tv

#include "engine/core/GameObject.h"

namespace tv {
template <class T>
T* Component::getComponent() const {
  return go_ ? go_->getComponent<T>() : nullptr;
}
}  // namespace tv
