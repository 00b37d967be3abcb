#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace tv {

class GameObject;

// Hears when a transform's world pose may have changed (its own move or a parent's) and when its
// object's layer changed. A server that mirrors objects elsewhere (physics) hangs one on each
// transform it mirrors and so revisits only the ones that spoke. A transform that is already
// dirty does not speak again: its watchers heard it when it turned dirty, and are expected to read
// the world pose (which cleans it) before they stop listening for that change.
class TransformWatcher {
 public:
  virtual void transformChanged() = 0;

 protected:
  ~TransformWatcher() = default;

 private:
  friend class Transform;
  TransformWatcher* nextWatcher_ = nullptr;
};

// Position, rotation and scale in a hierarchy. World values are derived from the parents and
// cached: a change marks the transform and everything below it dirty, and the next read
// recomputes only what is dirty, parents first.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }

  // Local pose.
  Vec3 localPosition() const { return localPos_; }
  void setLocalPosition(const Vec3& p) {
    if (sameBits(localPos_, p)) return;
    localPos_ = p;
    markDirty();
  }
  Quat localRotation() const { return localRot_; }
  void setLocalRotation(const Quat& q);
  Vec3 localEulerAngles() const;
  void setLocalEulerAngles(const Vec3& deg);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s) {
    if (sameBits(localScale_, s)) return;
    localScale_ = s;
    markDirty();
  }

  // World pose.
  Vec3 position() const;
  void setPosition(const Vec3& p);
  Quat rotation() const;
  void setRotation(const Quat& q);
  Vec3 eulerAngles() const;
  void setEulerAngles(const Vec3& deg);
  Vec3 lossyScale() const;
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;

  // Changes whenever this transform's world pose may have changed (its own or a parent's), so a
  // server that mirrors world poses can skip the transforms whose stamp it has seen. It moves when
  // the cached pose turns stale, so one who records it reads the world pose along with it.
  uint64_t changeStamp() const { return stamp_; }
  // The newest stamp any transform was given: one whose stamp is at most this has not moved since.
  static uint64_t latestStamp();

  // Watchers are not owned; one leaves before it is destroyed.
  void addWatcher(TransformWatcher* w);
  void removeWatcher(TransformWatcher* w);
  // Tells the watchers without moving anything (the object's layer changed).
  void notifyWatchers() {
    for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->transformChanged();
  }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  void setForward(const Vec3& f);

  void translate(const Vec3& delta, bool worldSpace = false);
  void rotate(const Vec3& eulerDeg, bool worldSpace = false);
  void rotateAround(const Vec3& point, const Vec3& axis, float deg);
  void lookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
  void lookAt(const Transform& target, const Vec3& worldUp = Vec3(0, 1, 0)) { lookAt(target.position(), worldUp); }

  Vec3 transformPoint(const Vec3& p) const;
  Vec3 inverseTransformPoint(const Vec3& p) const;
  Vec3 transformDirection(const Vec3& d) const;  // rotation only
  Vec3 inverseTransformDirection(const Vec3& d) const;
  Vec3 transformVector(const Vec3& v) const;  // rotation and scale

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform* root();
  void setParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  int siblingIndex() const;
  void setSiblingIndex(int i);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling();
  // "a/b/c" below this transform, by object names.
  Transform* find(const std::string& path) const;
  bool isChildOf(const Transform* other) const;
  // Path of names from the root, joined by "/".
  std::string path() const;

 private:
  // A value set again bit for bit changes nothing: the cached world pose stays valid, and nothing
  // below it is dirtied (bits, not ==, so a zero's sign is kept).
  template <class T>
  static bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }
  friend class GameObject;
  friend class Engine;
  void detach();
  void markDirty();
  void refresh() const {
    if (dirty_) recompute();
  }
  void recompute() const;
  // Gives the children their places again after children_ changed, and has the next move check
  // them all.
  void renumberChildren(size_t from);

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // Bit i set: the child at place i may be clean, so a move must visit it. A clean child always
  // has its bit set (it sets it when it cleans); a cleared bit is a child known to be dirty, which
  // a move can pass over without touching its memory. Children past the 64th are always visited.
  mutable uint64_t cleanChildren_ = 0;
  uint32_t place_ = 0;  // this transform's index in its parent's children_
  Vec3 localPos_{0};
  Quat localRot_{1, 0, 0, 0};
  Vec3 localScale_{1};
  // The angles last set, kept while the rotation they produced is unchanged.
  mutable Vec3 localEulerHint_{0};
  mutable Quat localEulerHintFor_{1, 0, 0, 0};
  mutable bool localEulerHintValid_ = true;
  mutable Vec3 worldEulerHint_{0};
  mutable Quat worldEulerHintFor_{1, 0, 0, 0};
  mutable bool worldEulerHintValid_ = false;
  // The world pose, valid while dirty_ is false. A dirty transform's children are dirty too.
  mutable bool dirty_ = true;
  mutable bool inverseValid_ = false;
  mutable Vec3 worldPos_{0};
  mutable Quat worldRot_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1};
  mutable Mat4 world_{1.0f};
  mutable Mat4 inverse_{1.0f};
  uint64_t stamp_ = 0;
  TransformWatcher* watchers_ = nullptr;
};

}  // namespace tv
