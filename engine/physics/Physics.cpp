#include "engine/physics/Physics.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsInternal.h"

namespace tv {

using physics_detail::entryOf;
using physics_detail::finite;

// ---------------------------------------------------------------- filters

bool QueryPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  PhysicsEntry* a = entryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
  PhysicsEntry* b = entryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
  return a && b && impl->contactAllowed(*a, *b);
}

bool SimPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  // User index 2 marks an object whose user pointer is a body entry; otherwise the pointer is read
  // as a collider entry. The cast depends on that mark being right.
  auto side = [](btBroadphaseProxy* p, PhysicsBodyEntry*& body, int& layer, bool& detect, bool& dyn) {
    auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
    if (o->getUserIndex() == 2) {
      body = static_cast<PhysicsBodyEntry*>(o->getUserPointer());
      layer = body->layer;
      detect = body->detect && !body->shapeless;
      dyn = true;
    } else {
      auto* e = static_cast<PhysicsEntry*>(o->getUserPointer());
      body = e->body;
      layer = e->layer;
      detect = e->detect;
      dyn = false;
    }
  };
  PhysicsBodyEntry *ba, *bb;
  int la, lb;
  bool da, db, ya, yb;
  side(p0, ba, la, da, ya);
  side(p1, bb, lb, db, yb);
  // At least one side must be a body's own object, even when both colliders belong to bodies.
  if (!ya && !yb) return false;
  if (ba && ba == bb) return false;
  return da && db && impl->layersMeet(la, lb);
}

bool PhysicsImpl::contactAllowed(const PhysicsEntry& a, const PhysicsEntry& b) const {
  // Contacts need something that moves: a collider without a body never pairs with another.
  if (!a.body && !b.body) return false;
  // Colliders carried by the same body never touch each other.
  if (a.body && a.body == b.body) return false;
  return a.detect && b.detect && layersMeet(a.layer, b.layer);
}

// ---------------------------------------------------------------- life

PhysicsImpl::PhysicsImpl(Engine& e, Physics& p) : engine(e), owner(p) {
  // The worlds keep the addresses of these filters, which are members, so this object must stay
  // where it is.
  qFilter.impl = this;
  sFilter.impl = this;
  sphereBoxPairs.use(qDispatcher);
  // A moving collider's box in the broadphase tree is stretched ahead of it (by its half-size
  // times these), so a robot walking its patrol is refitted in the tree every few steps instead of
  // every step. Only which pairs are looked at closely changes, never what they find.
  qBroadphase.setVelocityPrediction(kQueryPrediction);
  sBroadphase.setVelocityPrediction(kSimPrediction);
  qWorld.getPairCache()->setOverlapFilterCallback(&qFilter);
  // Bullet then refreshes only the boxes of active objects, so moving an inactive one calls for an
  // explicit update of its box.
  qWorld.setForceUpdateAllAabbs(false);
  sWorld.getPairCache()->setOverlapFilterCallback(&sFilter);
  sWorld.setForceUpdateAllAabbs(false);
  // Physics declares gravity_ before impl_, so the default is already set when this constructor
  // reads it.
  sWorld.setGravity(bt(p.gravity()));
}

PhysicsImpl::~PhysicsImpl() { clearAll(); }

void PhysicsImpl::clearAll() {
  // Bodies go first, while the collider shapes that their compounds may hold still exist.
  for (auto& b : bodies) {
    teardownBody(*b);
    b->rb->entry_ = nullptr;
  }
  // Fresh stamps on all layers make whatever was gathered before the clear count as out of date.
  for (uint64_t& v : layerVersion) v = ++queryStamps;
  for (auto& e : entries) {
    if (e->inQuery) qWorld.removeCollisionObject(&e->query);
    e->inQuery = false;
    removeSimRep(*e);
    e->col->transform()->removeWatcher(e.get());
    e->col->entry_ = nullptr;
  }
  bodies.clear();
  entries.clear();
  dirty.clear();
  freshEntries.clear();
  contacts.clear();
}

int PhysicsImpl::layerOf(const GameObject& go, bool& warned) const {
  // A layer outside 0..31 has no bit in a 32-bit mask. The warned flag keeps the log to one line
  // for each holder of the flag.
  if (go.layer >= 0 && go.layer < 32) return go.layer;
  if (!warned) {
    engine.log().warnf("physics: object \"{}\" is on layer {}, outside 0..31; it collides as layer 0", go.name,
                       int(go.layer));
    warned = true;
  }
  return 0;
}

PhysicsBodyEntry* PhysicsImpl::findBody(const Collider& c) const {
  // Bodies without an entry are passed over, so a parent's registered body can take a collider
  // whose own body is not registered.
  for (const Transform* t = c.transform(); t; t = t->parent())
    for (auto& comp : t->gameObject()->components())
      if (auto* rb = dynamic_cast<RigidBody*>(comp.get()))
        if (rb->entry_) return rb->entry_;
  return nullptr;
}

void PhysicsImpl::add(Collider* c) {
  if (c->entry_) return;
  // The entry lives on the heap because its address is handed out below; growing the vector must
  // not move it.
  auto up = std::make_unique<PhysicsEntry>();
  PhysicsEntry& e = *up;
  e.impl = this;
  e.col = c;
  // Ids only grow and give registration order, while index is just the current slot and changes
  // when others are removed.
  e.id = nextId++;
  e.index = entries.size();
  c->entry_ = &e;
  entries.push_back(std::move(up));
  freshEntries.push_back(&e);
  queue(e);
  e.query.setUserPointer(&e);
  e.query.setUserIndex(1);
  e.query.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
  GameObject* go = c->gameObject();
  e.layer = layerOf(*go, e.warned);
  e.trigger = c->isTrigger();
  e.parentSeen = go->transform().parent();
  PhysicsBodyEntry* b = findBody(*c);
  if (b) attach(e, b);
  buildShape(e, c->shapeParams(), go->transform().lossyScale());
  go->transform().addWatcher(&e);
  notifyAdded(*c);
}

void PhysicsImpl::remove(Collider* c) {
  PhysicsEntry* e = c->entry_;
  if (!e) return;
  // Contacts and listeners are dealt with first, while the entry and its link to the collider are
  // still intact.
  dropContactsOf(e);
  notifyRemoved(*c);
  queryChanged(*e);
  if (e->inQuery) qWorld.removeCollisionObject(&e->query);
  e->inQuery = false;
  removeSimRep(*e);
  if (PhysicsBodyEntry* b = e->body) {
    std::erase(b->colliders, e);
    // The body's compound may hold this shape: rebuild it before the shape goes.
    if (b->dynamic) rebuildBody(*b);
  }
  if (e->fresh) std::erase(freshEntries, e);
  unqueue(*e);
  c->transform()->removeWatcher(e);
  c->entry_ = nullptr;
  size_t i = e->index;
  // The last entry fills the gap, so removal takes constant time: of four entries, removing slot 1
  // moves slot 3 there and corrects its index. The pop frees e, so nothing after it may use e.
  std::swap(entries[i], entries.back());
  entries[i]->index = i;
  entries.pop_back();
}

void PhysicsImpl::addBody(RigidBody* rb) {
  if (rb->entry_) return;
  auto up = std::make_unique<PhysicsBodyEntry>();
  up->rb = rb;
  up->index = bodies.size();
  up->dynamic = rb->simulated();
  up->dirty = true;
  rb->entry_ = up.get();
  bodies.push_back(std::move(up));
  // Colliders already registered are not attached here; the flag leaves that for later.
  attachDirty = true;
}

void PhysicsImpl::removeBody(RigidBody* rb) {
  PhysicsBodyEntry* b = rb->entry_;
  if (!b) return;
  teardownBody(*b);
  auto cols = b->colliders;
  b->colliders.clear();
  for (PhysicsEntry* e : cols) {
    // Set before the calls below, because the pair filters read body and detect. Without a body,
    // the collider pairs only with ones that have one.
    e->body = nullptr;
    e->detect = true;
    readdQuery(*e);
    updateSimRep(*e);
    notifyChanged(*e->col);
  }
  rb->entry_ = nullptr;
  size_t i = b->index;
  std::swap(bodies[i], bodies.back());
  bodies[i]->index = i;
  bodies.pop_back();
  attachDirty = true;  // a parent's body may take the colliders over
}

// ---------------------------------------------------------------- the server

Transform* RaycastHit::transform() const {
  if (rigidbodyObject) return &rigidbodyObject->transform();
  return gameObject ? &gameObject->transform() : nullptr;
}

Physics* Physics::install(Engine& engine) {
  // Repeated calls return the same server and skip the scan below.
  if (auto* p = engine.service<Physics>()) return p;
  Physics* p = engine.addService(std::make_unique<Physics>(engine));
  // Whatever was enabled before the server came.
  engine.forEachObject([&](GameObject* go) {
    if (!go->activeInHierarchy()) return;
    // Bodies get a pass of their own first, so a collider listed before its body on the same
    // object still finds it in findBody.
    for (auto& c : go->components())
      if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->enabled()) p->addBody(rb);
    for (auto& c : go->components())
      if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->enabled()) p->addCollider(col);
  });
  return p;
}

uint32_t Physics::layerMask(std::initializer_list<int> layers) {
  // Layers 1 and 3 give 2 + 8 = 10. Numbers outside 0..31 are left out, as shifting by them would
  // be undefined.
  uint32_t m = 0;
  for (int l : layers)
    if (l >= 0 && l < 32) m |= 1u << l;
  return m;
}

Physics::Physics(Engine& engine) : engine_(engine), impl_(std::make_unique<PhysicsImpl>(engine, *this)) {}

Physics::~Physics() = default;

void Physics::setGravity(const Vec3& g) {
  // A bad vector leaves the previous gravity in force.
  if (!finite(g)) {
    engine_.log().warn("physics: gravity that is not a number was ignored");
    return;
  }
  gravity_ = g;
  impl_->sWorld.setGravity(bt(g));
  // Bullet keeps a gravity on each rigid body, so those that use it are told directly. Bodies
  // without a Bullet body are skipped.
  for (auto& b : impl_->bodies)
    if (b->dyn && b->rb->useGravity) b->dyn->setGravity(bt(g));
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    engine_.log().warnf("physics: ignoreLayerCollision({}, {}) names a layer outside 0..31", a, b);
    return;
  }
  // Both rows are kept in step so the order of the layers doesn't matter: ignoring 3 and 5 sets
  // bit 5 in row 3 and bit 3 in row 5. The old rows show whether anything changed, so repeating a
  // setting doesn't mark the matrix dirty.
  uint32_t ra = impl_->ignore[a], rb = impl_->ignore[b];
  if (ignore) {
    impl_->ignore[a] |= 1u << b;
    impl_->ignore[b] |= 1u << a;
  } else {
    impl_->ignore[a] &= ~(1u << b);
    impl_->ignore[b] &= ~(1u << a);
  }
  if (ra != impl_->ignore[a] || rb != impl_->ignore[b]) impl_->matrixDirty = true;
}

bool Physics::getIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !impl_->layersMeet(a, b);
}

void Physics::syncTransforms() { impl_->sync(false, 0, true); }

std::vector<Collider*> Physics::colliders() const {
  std::vector<PhysicsEntry*> es;
  for (auto& e : impl_->entries) es.push_back(e.get());
  // Removal swaps entries about, so sorting by id is what restores registration order.
  std::sort(es.begin(), es.end(), [](PhysicsEntry* a, PhysicsEntry* b) { return a->id < b->id; });
  std::vector<Collider*> out;
  for (auto* e : es) out.push_back(e->col);
  return out;
}

size_t Physics::contactPairCount() const { return impl_->contacts.size(); }

void Physics::addListener(ColliderListener* l) {
  // Null and repeated listeners are turned away, so none is told twice about one event.
  if (l && std::find(impl_->listeners.begin(), impl_->listeners.end(), l) == impl_->listeners.end())
    impl_->listeners.push_back(l);
}

void Physics::removeListener(ColliderListener* l) { std::erase(impl_->listeners, l); }

void Physics::physicsStep(Engine&, float dt) { impl_->step(dt); }

void Physics::shutdown(Engine&) { impl_->listeners.clear(); }

void Physics::addCollider(Collider* c) {
  if (c) impl_->add(c);
}
void Physics::removeCollider(Collider* c) {
  if (c) impl_->remove(c);
}
void Physics::addBody(RigidBody* rb) {
  if (rb) impl_->addBody(rb);
}
void Physics::removeBody(RigidBody* rb) {
  if (rb) impl_->removeBody(rb);
}

}  // namespace tv
