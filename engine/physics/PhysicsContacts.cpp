// The physics server: gathering contacts and sending the enter, stay and exit messages.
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

namespace {

// Shapes closer than this count as touching (resting contact hovers around zero).
constexpr float kContactOffset = 0.01f;

Vec3 velocityOf(const PhysicsEntry* e) { return (e && e->body) ? e->body->rb->velocity() : Vec3(0); }

}  // namespace

// ---------------------------------------------------------------- contacts

void PhysicsImpl::gatherContacts(std::vector<ContactRecord>& out) {
  out.clear();
  points.clear();
  int n = qDispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = qDispatcher.getManifoldByIndexInternal(i);
    int np = m->getNumContacts();
    if (np == 0) continue;
    PhysicsEntry* ea = entryOf(m->getBody0());
    PhysicsEntry* eb = entryOf(m->getBody1());
    if (!ea || !eb || ea == eb) continue;
    bool swap = ea->id > eb->id;
    ContactRecord r;
    r.a = swap ? eb : ea;
    r.b = swap ? ea : eb;
    r.key = (uint64_t(r.a->id) << 32) | r.b->id;
    r.trigger = ea->trigger || eb->trigger;
    r.firstPoint = static_cast<uint32_t>(points.size());
    for (int j = 0; j < np; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > kContactOffset) continue;
      Vec3 nB = tv3(pt.m_normalWorldOnB);  // from body 1 toward body 0
      Vec3 mid = (tv3(pt.getPositionWorldOnA()) + tv3(pt.getPositionWorldOnB())) * 0.5f;
      points.push_back({mid, swap ? -nB : nB});
    }
    r.pointCount = static_cast<uint32_t>(points.size()) - r.firstPoint;
    if (r.pointCount == 0) continue;
    out.push_back(r);
  }
  std::sort(out.begin(), out.end(), [](const ContactRecord& x, const ContactRecord& y) { return x.key < y.key; });
  // One record per pair, should the narrow phase keep two manifolds for it.
  out.erase(std::unique(out.begin(), out.end(),
                        [](const ContactRecord& x, const ContactRecord& y) { return x.key == y.key; }),
            out.end());
}

void PhysicsImpl::dropContactsOf(PhysicsEntry* e) {
  std::erase_if(contacts, [e](const ContactRecord& r) { return r.a == e || r.b == e; });
}

namespace {

using Phase = ContactPhase;

void deliver(GameObject* go, Phase phase, bool trigger, Collider* other, const Collision* col) {
  Ref<GameObject> self(go);
  Ref<Collider> otherRef(other);
  for (size_t i = 0;; ++i) {
    if (!self || !otherRef || !other->physicsEntry()) return;
    const auto& comps = go->components();
    if (i >= comps.size()) return;
    Component* c = comps[i].get();
    if (!c->isBehaviour() || !c->isActiveAndEnabled()) continue;
    auto* b = static_cast<Behaviour*>(c);
    if (trigger) {
      if (phase == Phase::Enter)
        b->onTriggerEnter(*other);
      else if (phase == Phase::Stay)
        b->onTriggerStay(*other);
      else
        b->onTriggerExit(*other);
    } else {
      if (phase == Phase::Enter)
        b->onCollisionEnter(*col);
      else if (phase == Phase::Stay)
        b->onCollisionStay(*col);
      else
        b->onCollisionExit(*col);
    }
  }
}

bool hasListener(const GameObject* go) {
  for (const auto& c : go->components())
    if (c->isBehaviour() && c->isActiveAndEnabled()) return true;
  return false;
}

// Whether a behaviour on the entry's object, or on its body's, would hear a contact now.
bool heardNow(const PhysicsEntry& e) {
  GameObject* go = e.col->gameObject();
  GameObject* bodyObject = e.body ? e.body->rb->gameObject() : nullptr;
  return hasListener(go) || (bodyObject && bodyObject != go && hasListener(bodyObject));
}

}  // namespace

// `heardNow`, asked only before the first hook of a dispatch runs, so found once per collider and
// dispatch.
bool PhysicsImpl::heard(PhysicsEntry& e) {
  if (e.heardAt != dispatches) {
    e.heardAt = dispatches;
    e.heard = heardNow(e);
  }
  return e.heard;
}

// Every behaviour on the collider's object, and on its body's object when that is another one.
void PhysicsImpl::deliverSide(Collider* self, Collider* other, const ContactEvent& ev, bool flip) {
  PhysicsEntry* se = self->physicsEntry();
  PhysicsEntry* oe = other->physicsEntry();
  // Walls, floors and bare bodies have nobody listening: nothing to build for them.
  if (!se || !oe || !heardNow(*se)) return;
  Collision& col = scratch;
  if (!ev.trigger) {
    col.collider = other;
    col.gameObject = other->gameObject();
    col.rigidbody = oe->body ? oe->body->rb : nullptr;
    col.relativeVelocity = velocityOf(se) - velocityOf(oe);
    col.contacts.assign(points.begin() + ev.firstPoint, points.begin() + ev.firstPoint + ev.pointCount);
    if (flip)
      for (auto& p : col.contacts) p.normal = -p.normal;
  }
  GameObject* first = self->gameObject();
  GameObject* bodyObject = se->body ? se->body->rb->gameObject() : nullptr;
  Ref<GameObject> second(bodyObject != first ? bodyObject : nullptr);
  deliver(first, ev.phase, ev.trigger, other, &col);
  if (GameObject* g = second.get()) deliver(g, ev.phase, ev.trigger, other, &col);
}

void PhysicsImpl::dispatchContacts() {
  std::vector<ContactRecord>& cur = current;
  gatherContacts(cur);
  // The event list borrows its storage from the last step (a hook that steps again gets none).
  std::vector<ContactEvent> events;
  events.swap(eventScratch);
  events.clear();
  events.reserve(cur.size() + contacts.size());
  size_t i = 0, j = 0;
  while (i < contacts.size() || j < cur.size()) {
    if (j >= cur.size() || (i < contacts.size() && contacts[i].key < cur[j].key)) {
      const ContactRecord& r = contacts[i++];
      // A pair the filter no longer allows (layers, detection, bodies) is dropped like a disabled one.
      if (contactAllowed(*r.a, *r.b)) events.push_back({Phase::Exit, r.trigger, r.a, r.b, 0, 0});
    } else if (i >= contacts.size() || cur[j].key < contacts[i].key) {
      const ContactRecord& r = cur[j++];
      events.push_back({Phase::Enter, r.trigger, r.a, r.b, r.firstPoint, r.pointCount});
    } else {
      const ContactRecord& old = contacts[i++];
      const ContactRecord& r = cur[j++];
      // A pair that turned from solid to trigger (or back) starts over as the new kind.
      events.push_back(
          {old.trigger == r.trigger ? Phase::Stay : Phase::Enter, r.trigger, r.a, r.b, r.firstPoint, r.pointCount});
    }
  }
  contacts.assign(cur.begin(), cur.end());
  // Until a hook runs nothing can change, so the pairs nobody hears up to the first one somebody
  // does are passed over as they stand. From there on a hook may destroy or enable anything: the
  // rest hold their colliders by handle, taken now, and are delivered as they come.
  ++dispatches;
  size_t from = 0;
  while (from < events.size() && !heard(*events[from].a) && !heard(*events[from].b)) ++from;
  // Borrowed like the events.
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> held;
  held.swap(heldScratch);
  held.clear();
  for (size_t k = from; k < events.size(); ++k) held.emplace_back(events[k].a->col, events[k].b->col);
  for (size_t k = from; k < events.size(); ++k) {
    const ContactEvent& ev = events[k];
    const auto& [ra, rb] = held[k - from];
    Collider* a = ra.get();
    Collider* b = rb.get();
    if (!a || !b || !a->physicsEntry() || !b->physicsEntry()) continue;
    deliverSide(a, b, ev, false);
    a = ra.get();
    b = rb.get();
    if (!a || !b || !a->physicsEntry() || !b->physicsEntry()) continue;
    deliverSide(b, a, ev, true);
  }
  held.clear();
  heldScratch.swap(held);
  events.clear();
  eventScratch.swap(events);
}

}  // namespace tv
