/*
 * Keeps an object's components, effective active state and scene membership in step with the
 * transform tree. A change of the object's own flag or of its parent ends in refreshActive(),
 * which works out the state again and carries a change down to the children. Enable and disable
 * notices go out through the engine.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"

namespace tv {

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine), transform_(this) {}

GameObject::~GameObject() = default;

Component* GameObject::addComponent(std::unique_ptr<Component> c) {
  if (!c) return nullptr;
  // Owner and list entry are set before the engine hears of the component, so code run from there
  // can already reach both.
  c->go_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  ++componentsStamp_;
  engine_->componentAdded(raw);
  return raw;
}

Component* GameObject::addComponent(const std::string& typeName) {
  const TypeInfo* info = ComponentRegistry::global().find(typeName);
  if (!info) {
    engine_->log().error("no component type \"" + typeName + "\"");
    return nullptr;
  }
  return addComponent(info->make());
}

// Compares the exact type name, while the template lookups use dynamic_cast and so also find
// derived types.
Component* GameObject::getComponent(const std::string& typeName) const {
  for (auto& c : components_)
    if (c->typeName() == typeName) return c.get();
  return nullptr;
}

void GameObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  refreshActive();
}

void GameObject::refreshActive() {
  Transform* p = transform_.parent();
  // Under an inactive parent, setActive(true) changes only activeSelf_; the object turns active
  // when the parent's own refresh reaches it.
  bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
  // Children depend on this object only through activeInHierarchy_, so if that stands still the
  // whole subtree can be skipped.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Hooks may change the component list: walk a snapshot of live handles.
  std::vector<Ref<Component>> comps;
  comps.reserve(components_.size());
  for (auto& c : components_) comps.emplace_back(c.get());
  if (now) {
    for (auto& r : comps)
      if (Component* c = r.get()) engine_->wakeComponent(c);
  } else {
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c) continue;
      // Only a component that was sent enable gets a disable, which keeps the two paired; routines
      // are stopped either way.
      if (c->enableSent_) engine_->sendDisable(c);
      if (c->isBehaviour()) engine_->stopRoutinesOf(static_cast<Behaviour*>(c));
    }
  }
  std::vector<Ref<GameObject>> kids;
  for (Transform* t : transform_.children()) kids.emplace_back(t->gameObject());
  for (auto& k : kids)
    if (GameObject* g = k.get()) g->refreshActive();
}

void GameObject::onParentChanged(bool wasRoot) {
  Transform* p = transform_.parent();
  // Must come before setSceneRecursive(), which overwrites scene_; otherwise the old scene would
  // keep this object among its roots.
  if (wasRoot && scene_) std::erase(scene_->roots, this);
  if (p) {
    if (p->gameObject()->scene_ != scene_) setSceneRecursive(p->gameObject()->scene_);
  } else if (scene_) {
    scene_->roots.push_back(this);
  }
  refreshActive();
}

void GameObject::setSceneRecursive(Scene* s) {
  scene_ = s;
  for (Transform* c : transform_.children()) c->gameObject()->setSceneRecursive(s);
}

int GameObject::rootIndex() const {
  if (!scene_) return 0;
  auto& r = scene_->roots;
  // An object that isn't in the list gets the list's size.
  return static_cast<int>(std::find(r.begin(), r.end(), this) - r.begin());
}

void GameObject::setRootIndex(int i) {
  if (!scene_) return;
  auto& r = scene_->roots;
  std::erase(r, this);
  // The index applies to the list without this object: moving A to 2 in A, B, C gives B, C, A, and
  // larger values also put it last.
  i = std::clamp(i, 0, static_cast<int>(r.size()));
  r.insert(r.begin() + i, this);
}

Transform* Component::transform() const { return go_ ? &go_->transform() : nullptr; }
Engine& Component::engine() const { return go_->engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && go_ && go_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before awake or while the object is inactive, only the flag is stored.
  if (!go_ || !go_->activeInHierarchy() || !awoken_) return;
  if (on && !enableSent_) go_->engine().sendEnable(this);
  if (!on && enableSent_) go_->engine().sendDisable(this);
}

}  // namespace tv
