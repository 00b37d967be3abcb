/*
 * Keeps a tree of transforms in which the local position, rotation and scale are the stored truth
 * and the world pose is a cache rebuilt on demand. Setters turn world values into local ones,
 * store them and call markDirty, which moves the stamp, tells the watchers and spreads down to
 * children that may be clean. Readers of a parented transform refresh the cache, and recompute
 * brings the parent up to date first, so a clean transform has only clean ancestors. Changes of
 * parent or sibling order must also keep each child's place_ in step with its parent's list.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace tv {

namespace {
bool sameQuat(const Quat& a, const Quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
Vec3 wrap(const Vec3& e) { return {math::wrapAngle360(e.x), math::wrapAngle360(e.y), math::wrapAngle360(e.z)}; }
}  // namespace

namespace {
uint64_t gStamps = 0;  // one counter for every transform, so stamps never repeat
}  // namespace

// Any transform that turns from clean to dirty raises this, so an unchanged value means that none
// did in between.
uint64_t Transform::latestStamp() { return gStamps; }

void Transform::markDirty() {
  // Already dirty: its children are too, its watchers were told, and its stamp moved when it
  // turned dirty, after whoever recorded the old one read the pose (which cleans it).
  if (dirty_) return;
  stamp_ = ++gStamps;
  dirty_ = true;
  notifyWatchers();
  // Only the children that may be clean: a dirty child's subtree is dirty already.
  const uint64_t clean = cleanChildren_;
  // Bit i stands for child i and is set by recompute when that child becomes clean. Children from
  // 64 on have no bit, so they are always visited and stop at their own dirty test.
  cleanChildren_ = 0;
  const size_t n = children_.size();
  for (size_t i = 0; i < n; ++i)
    if (i >= 64 || ((clean >> i) & 1)) children_[i]->markDirty();
}

// After a shift the bits no longer match the places, so all are set. A needless bit costs one
// visit; a missing one would leave a clean child with a stale pose.
void Transform::renumberChildren(size_t from) {
  for (size_t i = from; i < children_.size(); ++i) children_[i]->place_ = static_cast<uint32_t>(i);
  cleanChildren_ = ~uint64_t{0};
}

// The list runs through the watcher's own nextWatcher_, so a watcher must not be in a list
// already: adding the head again would link it to itself.
void Transform::addWatcher(TransformWatcher* w) {
  if (!w) return;
  w->nextWatcher_ = watchers_;
  watchers_ = w;
}

void Transform::removeWatcher(TransformWatcher* w) {
  // Walking the links rather than the nodes lets the head be unlinked like any other. A watcher
  // not in the list changes nothing.
  for (TransformWatcher** p = &watchers_; *p; p = &(*p)->nextWatcher_)
    if (*p == w) {
      *p = w->nextWatcher_;
      w->nextWatcher_ = nullptr;
      return;
    }
}

void Transform::recompute() const {
  // Local matrix built directly: translation column, rotation columns scaled.
  Mat4 local = glm::mat4_cast(localRot_);
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = Vec4(localPos_, 1.0f);
  if (parent_) {
    parent_->refresh();
    // Tells the parent that this child is now clean; without the bit, the parent's next markDirty
    // would pass it by.
    if (place_ < 64) parent_->cleanChildren_ |= uint64_t{1} << place_;
    world_ = parent_->world_ * local;
    worldPos_ = Vec3(world_[3]);
    worldRot_ = glm::normalize(parent_->worldRot_ * localRot_);
    // A plain product per axis, which cannot express the skew that a rotated child gets under an
    // unevenly scaled parent.
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    world_ = local;
    worldPos_ = localPos_;
    worldRot_ = localRot_;
    worldScale_ = localScale_;
  }
  // The inverse is only marked stale here; worldToLocal computes it when someone asks.
  inverseValid_ = false;
  dirty_ = false;
}

void Transform::setLocalRotation(const Quat& q) {
  const Quat r = glm::normalize(q);
  // Writing the same value again leaves the stamp, the watchers and the whole subtree untouched.
  if (sameBits(localRot_, r)) return;
  localRot_ = r;
  markDirty();
}

Vec3 Transform::localEulerAngles() const {
  // Many triples name one rotation, so the angles last set are returned while the rotation is
  // still exactly theirs: 120 about x reads back as 120, not as (60, 180, 180). Wrapping turns -90
  // into 270.
  if (localEulerHintValid_ && sameQuat(localEulerHintFor_, localRot_)) return wrap(localEulerHint_);
  return math::eulerAngles(localRot_);
}

void Transform::setLocalEulerAngles(const Vec3& deg) {
  const Quat r = math::euler(deg);
  if (!sameBits(localRot_, r)) {
    localRot_ = r;
    markDirty();
  }
  // Stored even when the rotation did not change, because the triple may have.
  localEulerHint_ = deg;
  localEulerHintFor_ = localRot_;
  localEulerHintValid_ = true;
}

Mat4 Transform::localToWorld() const {
  refresh();
  return world_;
}

Mat4 Transform::worldToLocal() const {
  refresh();
  if (!inverseValid_) {
    inverse_ = glm::inverse(world_);
    inverseValid_ = true;
  }
  return inverse_;
}

Vec3 Transform::position() const {
  if (!parent_) return localPos_;
  refresh();
  return worldPos_;
}

void Transform::setPosition(const Vec3& p) {
  const Vec3 local = parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1.0f)) : p;
  if (sameBits(localPos_, local)) return;
  localPos_ = local;
  markDirty();
}

Quat Transform::rotation() const {
  if (!parent_) return localRot_;
  refresh();
  return worldRot_;
}

void Transform::setRotation(const Quat& q) {
  // World rotation is parent * local, so the parent's inverse on the left gives the local part.
  const Quat local = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
  if (sameBits(localRot_, local)) return;
  localRot_ = local;
  markDirty();
}

Vec3 Transform::eulerAngles() const {
  Quat r = rotation();
  // Compared by angle, not by bits, since composing with the parent rounds. Once a parent's turn
  // moves the world rotation away, the hint no longer applies.
  if (worldEulerHintValid_ && math::angle(worldEulerHintFor_, r) < 1e-3f) return wrap(worldEulerHint_);
  if (!parent_) return localEulerAngles();
  return math::eulerAngles(r);
}

void Transform::setEulerAngles(const Vec3& deg) {
  const Quat q = math::euler(deg);
  setRotation(q);
  worldEulerHint_ = deg;
  // The rotation asked for, not the one read back: they differ by rounding only, far inside the
  // hint's tolerance, and reading it back would recompute the world pose at every call.
  worldEulerHintFor_ = glm::normalize(q);
  worldEulerHintValid_ = true;
  // Without a parent, local and world are the same rotation, so both hints take the angles.
  if (!parent_) {
    localEulerHint_ = deg;
    localEulerHintFor_ = localRot_;
    localEulerHintValid_ = true;
  }
}

Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  refresh();
  return worldScale_;
}

void Transform::setForward(const Vec3& f) { setRotation(math::lookRotation(f)); }

// In local space d is turned by the rotation but not scaled, so its length stays in world units.
void Transform::translate(const Vec3& d, bool worldSpace) {
  if (worldSpace)
    setPosition(position() + d);
  else
    setPosition(position() + transformDirection(d));
}

// Multiplying on the left turns about the world's axes, on the right about the transform's own.
void Transform::rotate(const Vec3& eulerDeg, bool worldSpace) {
  Quat q = math::euler(eulerDeg);
  if (worldSpace)
    setRotation(q * rotation());
  else
    setLocalRotation(localRot_ * q);
}

// Swings the offset from the point, then turns the orientation by the same amount. From (0, 0, 1),
// 90 degrees about y around the origin leads to (1, 0, 0).
void Transform::rotateAround(const Vec3& point, const Vec3& axis, float deg) {
  Quat q = math::angleAxis(deg, axis);
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 f = target - position();
  // A target at the transform's own position gives no direction, so the rotation stays.
  if (math::sqrMagnitude(f) < 1e-12f) return;
  setRotation(math::lookRotation(f, worldUp));
}

// w = 1 lets the translation act on points; transformVector passes 0 to leave it out but keep the
// scale, and transformDirection only rotates.
Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1.0f)); }
Vec3 Transform::inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * Vec4(p, 1.0f)); }
Vec3 Transform::transformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
Vec3 Transform::transformVector(const Vec3& v) const { return Vec3(localToWorld() * Vec4(v, 0.0f)); }

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::detach() {
  if (parent_) {
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    // Only siblings after the removed one have moved, so numbering starts at its old place, which
    // must be read before it is reset below.
    parent_->renumberChildren(place_);
    parent_ = nullptr;
    place_ = 0;
    markDirty();
  }
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->isChildOf(this)) return;  // no cycles
  // The world pose has to be read before detach, which changes what it is relative to.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  GameObject* go = owner_;
  bool wasRoot = parent_ == nullptr;
  detach();
  parent_ = parent;
  if (parent) {
    place_ = static_cast<uint32_t>(parent->children_.size());
    parent->children_.push_back(this);
  }
  markDirty();
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
    // Divides the old world scale by the new parent's: 6 under a parent of 2 becomes 3. An axis
    // where the parent's scale is 0 takes the world value as it is.
    localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    markDirty();
  }
  // The owner hears of the change last, when the links and the pose are settled.
  go->onParentChanged(wasRoot);
}

Transform* Transform::child(int i) const {
  return (i >= 0 && i < childCount()) ? children_[static_cast<size_t>(i)] : nullptr;
}

int Transform::siblingIndex() const {
  if (!parent_) return owner_->rootIndex();
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::setSiblingIndex(int i) {
  if (!parent_) {
    owner_->setRootIndex(i);
    return;
  }
  auto& c = parent_->children_;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  // Clamped after the removal, so the largest index means the end: among three children, 5 becomes
  // 2.
  i = std::clamp(i, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + i, this);
  parent_->renumberChildren(0);
}

// Under a parent, the clamp in setSiblingIndex brings this huge index down to the last place.
void Transform::setAsLastSibling() { setSiblingIndex(1 << 30); }

// Descends one name at a time, taking the first child that matches. Empty parts are skipped, so
// "a//b" equals "a/b" and an empty path gives this transform; a missing name gives null.
Transform* Transform::find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty()) {
      const Transform* next = nullptr;
      for (Transform* c : cur->children_)
        if (c->owner_->name == part) {
          next = c;
          break;
        }
      if (!next) return nullptr;
      cur = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

// Starts at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

// Begins with the root's own name, whereas find() on the root expects a path that starts below it.
std::string Transform::path() const {
  std::string p = owner_->name;
  for (const Transform* t = parent_; t; t = t->parent_) p = t->owner_->name + "/" + p;
  return p;
}

}  // namespace tv
