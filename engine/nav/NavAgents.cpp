// Agents: planning on the mesh, steering with speed, acceleration and braking, avoidance by
// priority, and moving their objects.
#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/nav/NavInternal.h"

namespace tv {

namespace {

constexpr int kCorridorPath = 1024;
constexpr int kSteerCorners = 4;
constexpr int kMaxCorners = 512;
// An outside move shorter than this slides the agent along the mesh; a longer one re-places it.
constexpr float kSlideLimit = 1.0f;
constexpr int kMaxNeighbours = 6;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

dtObstacleAvoidanceParams avoidanceParams(ObstacleAvoidanceType t) {
  dtObstacleAvoidanceParams p{};
  p.velBias = 0.4f;
  p.weightDesVel = 2.0f;
  p.weightCurVel = 0.75f;
  p.weightSide = 0.75f;
  p.weightToi = 2.5f;
  p.horizTime = 2.5f;
  p.gridSize = 33;
  switch (t) {
    case ObstacleAvoidanceType::Low:
      p.velBias = 0.5f;
      p.adaptiveDivs = 5;
      p.adaptiveRings = 2;
      p.adaptiveDepth = 1;
      break;
    case ObstacleAvoidanceType::Medium:
      p.velBias = 0.5f;
      p.adaptiveDivs = 5;
      p.adaptiveRings = 2;
      p.adaptiveDepth = 2;
      break;
    case ObstacleAvoidanceType::Good:
      p.velBias = 0.5f;
      p.adaptiveDivs = 7;
      p.adaptiveRings = 2;
      p.adaptiveDepth = 3;
      break;
    default:
      p.velBias = 0.5f;
      p.adaptiveDivs = 7;
      p.adaptiveRings = 3;
      p.adaptiveDepth = 3;
      break;
  }
  return p;
}

Vec3 offsetOf(const NavMeshAgent& a) { return Vec3(0, a.baseOffset, 0); }

}  // namespace

NavAgentState* NavImpl::add(NavMeshAgent* a) {
  if (a->state_) return a->state_;
  auto up = std::make_unique<NavAgentState>();
  NavAgentState* st = up.get();
  st->agent = a;
  st->corridor.init(kCorridorPath);
  // Room for an ordinary way's corners up front: asking for the path then allocates nothing.
  st->pathCache.corners.reserve(32);
  st->index = agents.size();
  a->state_ = st;
  agents.push_back(std::move(up));
  lead(*st);
  // During a scene load the mesh is not baked yet; the agent is placed once it is.
  if (!anyDirty && dirtyTiles.empty()) place(*st, a->transform()->position() - offsetOf(*a));
  return st;
}

void NavImpl::remove(NavMeshAgent* a) {
  NavAgentState* st = a->state_;
  if (!st) return;
  if (st->driving)
    if (RigidBody* rb = st->body.get()) rb->setDriven(false);
  a->state_ = nullptr;
  auto it = std::find_if(agents.begin(), agents.end(), [st](auto& p) { return p.get() == st; });
  if (it != agents.end()) agents.erase(it);
  for (size_t i = 0; i < agents.size(); ++i) agents[i]->index = i;
}

void NavImpl::lead(NavAgentState& st) {
  RigidBody* rb = st.agent->gameObject()->getComponent<RigidBody>();
  bool want = st.agent->updatePosition && rb;
  if (rb == st.body.get() && want == st.driving) return;
  if (st.driving)
    if (RigidBody* old = st.body.get()) old->setDriven(false);
  st.body = Ref<RigidBody>(rb);
  st.driving = want;
  if (want) rb->setDriven(true);
}

bool NavImpl::place(NavAgentState& st, const Vec3& at) {
  st.cacheValid = false;
  st.meshVersion = version;
  Vec3 on;
  dtPolyRef ref = nearest(at, on);
  if (!ref) {
    st.placed = false;
    st.hasPath = false;
    return false;
  }
  bool found = false;
  float y = floorHeightAt(on, found);
  if (found) on.y = y;
  st.corridor.reset(ref, fv(on));
  st.pos = on;
  st.placed = true;
  st.arrived = false;
  st.boundary.reset();
  st.boundaryWholeAt = 0;
  writeBack(st, 0);
  return true;
}

bool NavImpl::plan(NavAgentState& st, const Vec3& target) {
  st.cacheValid = false;
  st.arrived = false;
  Vec3 end;
  dtPolyRef endRef = nearest(target, end);
  dtPolyRef start = st.corridor.getFirstPoly();
  if (!start || !mesh->isValidPolyRef(start)) {
    if (!place(st, st.pos)) return false;
    start = st.corridor.getFirstPoly();
  }
  if (!endRef) {
    st.hasPath = false;
    st.status = NavMeshPathStatus::PathInvalid;
    return false;
  }
  st.dest = target;
  std::vector<dtPolyRef> polys(kCorridorPath);
  int n = 0;
  dtStatus s = query->findPath(start, endRef, fv(st.pos), fv(end), &filter, polys.data(), &n, kCorridorPath);
  if (dtStatusFailed(s) || n == 0) {
    st.hasPath = false;
    st.status = NavMeshPathStatus::PathInvalid;
    return false;
  }
  bool complete = polys[n - 1] == endRef && !dtStatusDetail(s, DT_PARTIAL_RESULT);
  Vec3 goal = end;
  if (!complete) query->closestPointOnPoly(polys[n - 1], fv(end), &goal.x, nullptr);
  st.corridor.setCorridor(fv(goal), polys.data(), n);
  st.hasPath = true;
  st.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  st.topologyTimer = 0;
  return true;
}

bool NavImpl::setDestination(NavAgentState& st, const Vec3& target) {
  NavMeshAgent* a = st.agent;
  if (!finite(target)) {
    engine.log().warnf("navigation: agent on \"{}\" was sent to a point that is not a number; ignored",
                       a->gameObject()->name);
    return false;
  }
  flushFor({a->transform()->position(), target});
  const Vec3 at = a->transform()->position() - offsetOf(*a);
  if ((!st.placed && held(at)) || held(target)) {
    // Its tiles (or the target's) are still to come with the frames' share: planned once in.
    st.destWaiting = true;
    st.destAsked = target;
    st.cacheValid = false;
    st.arrived = false;
    return true;
  }
  st.destWaiting = false;
  if (!st.placed) place(st, at);
  if (!st.placed) {
    if (!st.warnedOff) {
      engine.log().warnf("navigation: agent on \"{}\" is not on the nav mesh; its destination is ignored",
                         a->gameObject()->name);
      st.warnedOff = true;
    }
    return false;
  }
  if (st.hasPath && target == st.dest) return true;
  // A target that slides a little (a chased avatar) moves the corridor's end instead of replanning.
  if (st.hasPath && st.status == NavMeshPathStatus::PathComplete && flatDistance(target, st.dest) < 0.5f) {
    Vec3 end;
    if (nearest(target, end)) {
      st.corridor.moveTargetPosition(fv(end), query, &filter);
      Vec3 got(st.corridor.getTarget()[0], st.corridor.getTarget()[1], st.corridor.getTarget()[2]);
      if (glm::distance(got, end) < 0.01f) {
        st.dest = target;
        st.cacheValid = false;
        st.arrived = false;
        return true;
      }
    }
  }
  return plan(st, target);
}

void NavImpl::replanAll() {
  for (auto& sp : agents) {
    NavAgentState& st = *sp;
    Vec3 at = st.placed ? st.pos : st.agent->transform()->position() - offsetOf(*st.agent);
    bool had = st.hasPath;
    Vec3 dest = st.dest;
    if (place(st, at) && had) plan(st, dest);
  }
}

void NavImpl::moveTo(NavAgentState& st, const Vec3& p) {
  if (!finite(p)) return;
  st.cacheValid = false;
  if (held(p) && !(st.placed && flatDistance(p, st.pos) < kSlideLimit)) {
    // Moved where the tiles are still to come: it waits there, its way kept for when they are in.
    if (st.placed && st.hasPath && !st.destWaiting) {
      st.destWaiting = true;
      st.destAsked = st.dest;
    }
    st.placed = false;
    st.hasPath = false;
    return;
  }
  if (st.placed && flatDistance(p, st.pos) < kSlideLimit && std::fabs(p.y - st.pos.y) < st.agent->height) {
    st.corridor.movePosition(fv(p), query, &filter);
    st.pos = Vec3(st.corridor.getPos()[0], st.corridor.getPos()[1], st.corridor.getPos()[2]);
    bool found = false;
    float y = floorHeightAt(st.pos, found);
    if (found) st.pos.y = y;
    return;
  }
  bool had = st.hasPath;
  Vec3 dest = st.dest;
  if (place(st, p) && had) plan(st, dest);
}

void NavImpl::steer(NavAgentState& st, float dt) {
  NavMeshAgent* a = st.agent;
  st.dvel = Vec3(0);
  st.arrived = false;
  st.steer = st.pos;
  if (!st.hasPath) return;
  float cv[kSteerCorners * 3];
  unsigned char cf[kSteerCorners];
  dtPolyRef cr[kSteerCorners];
  int n = st.corridor.findCorners(cv, cf, cr, kSteerCorners, query, &filter);
  if (n > 0) {
    // Straighten the path toward a corner ahead; tidy the corridor now and then.
    const dtPolyRef* path = st.corridor.getPath();
    steerPath.assign(path, path + st.corridor.getPathCount());
    // A path of one polygon has no shortcut to take: its ray is not cast.
    if (st.corridor.getPathCount() > 1)
      st.corridor.optimizePathVisibility(&cv[std::min(1, n - 1) * 3], std::max(a->radius, 0.1f) * 30, query, &filter);
    st.topologyTimer += dt;
    if (st.topologyTimer > 0.5f) {
      st.topologyTimer = 0;
      st.corridor.optimizePathTopology(query, &filter);
    }
    // The corners follow from position, target and path alone: asked again only when the path
    // changed (in open ground it mostly does not).
    path = st.corridor.getPath();
    if (!std::equal(steerPath.begin(), steerPath.end(), path, path + st.corridor.getPathCount()))
      n = st.corridor.findCorners(cv, cf, cr, kSteerCorners, query, &filter);
  }
  float stop = std::max(0.0f, a->stoppingDistance);
  if (n == 0) {
    st.arrived = true;
    return;
  }
  Vec3 c0(cv[0], cv[1], cv[2]);
  st.steer = c0;
  bool toEnd = (cf[n - 1] & DT_STRAIGHTPATH_END) != 0;
  float distEnd = 0;
  if (toEnd) {
    distEnd = flatDistance(st.pos, c0);
    for (int i = 1; i < n; ++i)
      distEnd += flatDistance(Vec3(cv[i * 3 - 3], 0, cv[i * 3 - 1]), Vec3(cv[i * 3], 0, cv[i * 3 + 2]));
    if (distEnd <= stop + 1e-3f) {
      st.arrived = true;
      return;
    }
  }
  if (a->isStopped) return;
  Vec3 dir = c0 - st.pos;
  dir.y = 0;
  dir = math::normalizeSafe(dir);
  float spd = std::max(0.0f, a->speed);
  if (toEnd) {
    float left = distEnd - stop;
    // Brake so as to stop where the path ends (less the stopping distance), never past it.
    if (a->autoBraking) spd = std::min(spd, std::sqrt(2 * std::max(a->acceleration, 0.01f) * left));
    spd = std::min(spd, left / dt);
  }
  st.dvel = dir * spd;
}

void NavImpl::writeBack(NavAgentState& st, float dt) {
  NavMeshAgent* a = st.agent;
  Transform& t = *a->transform();
  if (a->updatePosition) {
    Vec3 w = st.pos + offsetOf(*a);
    if (!st.wrote || glm::distance(t.position(), w) > 1e-6f) t.setPosition(w);
    st.lastWritten = t.position();
    st.wrote = true;
  }
  if (a->updateRotation && dt > 0) {
    Vec3 v(st.vel.x, 0, st.vel.z);
    if (glm::length(v) > 1e-3f) {
      float target = std::atan2(v.x, v.z) * kRad2Deg;
      float cur = t.eulerAngles().y;
      float yaw = math::moveTowardsAngle(cur, target, std::max(0.0f, a->angularSpeed) * dt);
      if (std::fabs(math::deltaAngle(cur, yaw)) > 1e-4f) t.setEulerAngles({0, yaw, 0});
    }
  }
}

void NavImpl::updateAgents(float dt) {
  // 1: placement, moves made from outside, and where each agent wants to go.
  for (auto& sp : agents) {
    NavAgentState& st = *sp;
    NavMeshAgent* a = st.agent;
    lead(st);
    if (!st.placed && !held(a->transform()->position() - offsetOf(*a)))
      place(st, a->transform()->position() - offsetOf(*a));
    if (!st.placed) continue;
    if (st.destWaiting && !held(st.destAsked)) {
      st.destWaiting = false;
      plan(st, st.destAsked);
    }
    if (a->updatePosition && st.wrote) {
      Vec3 tp = a->transform()->position();
      if (glm::distance(tp, st.lastWritten) > 1e-4f) {
        moveTo(st, tp - offsetOf(*a));
        writeBack(st, 0);
      }
    } else if (!a->updatePosition) {
      Vec3 tp = a->transform()->position() - offsetOf(*a);
      if (glm::distance(tp, st.pos) > 1e-4f) moveTo(st, tp);
    }
    if (dt > 0) steer(st, dt);
  }
  if (dt <= 0) return;

  // 2: avoidance, against where everyone stands and goes now.
  // The lists keep their storage from frame to frame.
  std::vector<Vec3>& next = avoidNext;
  next.assign(agents.size(), Vec3(0));
  std::vector<std::pair<float, const NavAgentState*>>& near = avoidNear;
  // Placed agents sorted along x: an agent looks only at those whose x lies within its reach
  // (its range and the widest radius), not at everyone. Anything not finite looks at everyone.
  std::vector<std::pair<float, size_t>>& alongX = avoidAlongX;
  alongX.clear();
  float widest = 0;
  bool everyone = false;
  for (size_t j = 0; j < agents.size(); ++j) {
    const NavAgentState& o = *agents[j];
    if (!o.placed) continue;
    alongX.push_back({o.pos.x, j});
    if (!std::isfinite(o.pos.x) || !std::isfinite(o.agent->radius)) everyone = true;
    widest = std::max(widest, o.agent->radius);
  }
  if (!everyone) std::sort(alongX.begin(), alongX.end());
  // Obstacles that are not carved into the mesh are circles: where they stand, once a frame.
  avoidObstacles.clear();
  for (auto& [k, src] : obstacles) {
    auto* ob = static_cast<NavMeshObstacle*>(src.owner.get());
    if (!ob || src.baked) continue;
    const Transform& ot = *ob->transform();
    Vec3 sc = glm::abs(ot.lossyScale());
    float r = ob->shape == NavMeshObstacleShape::Box
                  ? 0.5f * std::max(std::fabs(ob->size.x) * sc.x, std::fabs(ob->size.z) * sc.z)
                  : std::fabs(ob->radius) * std::max(sc.x, sc.z);
    avoidObstacles.push_back({ot.transformPoint(ob->center), r});
  }
  for (size_t i = 0; i < agents.size(); ++i) {
    NavAgentState& st = *agents[i];
    NavMeshAgent* a = st.agent;
    next[i] = st.dvel;
    if (!st.placed || a->obstacleAvoidanceType == ObstacleAvoidanceType::None || a->speed <= 0 ||
        glm::length(st.dvel) < 1e-4f)
      continue;
    float range = std::max(a->radius * 12.0f, 1.0f);
    avoid->reset();
    near.clear();
    // Those within reach along x, in agent order (the order the sort below breaks ties by); the
    // band is a little wider than the reach, so rounding never leaves out one the test takes.
    std::vector<size_t>& candidates = avoidCandidates;
    candidates.clear();
    const float reach = (range + widest) * 1.001f + 1e-3f;
    if (everyone || !std::isfinite(reach)) {
      for (auto& [x, j] : alongX) candidates.push_back(j);
    } else {
      auto from = std::lower_bound(alongX.begin(), alongX.end(), std::pair<float, size_t>(st.pos.x - reach, 0));
      for (auto it = from; it != alongX.end() && it->first <= st.pos.x + reach; ++it) candidates.push_back(it->second);
      std::sort(candidates.begin(), candidates.end());
    }
    for (size_t j : candidates) {
      const NavAgentState& o = *agents[j];
      if (&o == &st) continue;
      // Less important agents are not made way for.
      if (o.agent->avoidancePriority > a->avoidancePriority) continue;
      if (std::fabs(o.pos.y - st.pos.y) > (a->height + o.agent->height) * 0.5f) continue;
      float d = flatDistance(o.pos, st.pos);
      if (d > range + o.agent->radius) continue;
      // Heading for it (a chase): no steering around what it means to reach.
      if (st.hasPath && flatDistance(st.dest, o.pos) <= a->radius + o.agent->radius + 0.1f) continue;
      near.push_back({d, &o});
    }
    std::sort(near.begin(), near.end(), [](auto& x, auto& y) { return x.first < y.first; });
    if (near.size() > size_t(kMaxNeighbours)) near.resize(kMaxNeighbours);
    for (auto& [d, o] : near) avoid->addCircle(fv(o->pos), o->agent->radius, fv(o->vel), fv(o->dvel));
    for (const LooseObstacle& ob : avoidObstacles) {
      if (flatDistance(ob.at, st.pos) > range + ob.radius) continue;
      const Vec3 zero(0), p(ob.at.x, st.pos.y, ob.at.z);
      avoid->addCircle(fv(p), ob.radius, fv(zero), fv(zero));
    }
    // The walls near the agent are gathered again once it has gone a quarter of its range or one
    // of their polygons left the mesh; polygons leave only with a rebake, so a boundary found
    // whole stays whole until the mesh changes.
    const auto boundaryWhole = [&] {
      if (st.boundaryWholeAt == version) return true;
      if (!st.boundary.isValid(query, &filter)) return false;
      st.boundaryWholeAt = version;
      return true;
    };
    const float* bc = st.boundary.getCenter();
    if (std::hypot(bc[0] - st.pos.x, bc[2] - st.pos.z) > range * 0.25f || !boundaryWhole()) {
      st.boundary.update(st.corridor.getFirstPoly(), fv(st.pos), range, query, &filter);
      st.boundaryWholeAt = 0;
    }
    // A velocity sample runs at most a second ahead, never faster than the agent's speed: a wall
    // segment farther than that is never met and changes no sample's score, so it is left out.
    const float wallReach = a->speed * 1.01f + 0.1f;
    const bool allWalls = !std::isfinite(wallReach);
    for (int s = 0; s < st.boundary.getSegmentCount(); ++s) {
      const float* seg = st.boundary.getSegment(s);
      float t = 0;
      if (allWalls || dtDistancePtSegSqr2D(fv(st.pos), seg, seg + 3, t) <= wallReach * wallReach)
        avoid->addSegment(seg, seg + 3);
    }
    if (avoid->getObstacleCircleCount() + st.boundary.getSegmentCount() == 0) continue;
    dtObstacleAvoidanceParams p = avoidanceParams(a->obstacleAvoidanceType);
    Vec3 nv(0);
    avoid->sampleVelocityAdaptive(fv(st.pos), a->radius, a->speed, fv(st.vel), fv(st.dvel), &nv.x, &p);
    if (finite(nv)) next[i] = nv;
  }

  // 3: accelerate and move along the mesh.
  for (size_t i = 0; i < agents.size(); ++i) {
    NavAgentState& st = *agents[i];
    NavMeshAgent* a = st.agent;
    if (!st.placed) continue;
    Vec3 dv = next[i] - st.vel;
    dv.y = 0;
    float maxDv = std::max(0.0f, a->acceleration) * dt;
    float l = glm::length(dv);
    if (l > maxDv && l > 0) dv *= maxDv / l;
    st.vel += dv;
    if (st.arrived) st.vel = Vec3(0);
    // A planning-only agent stays where its object is (see step 1).
    if (a->updatePosition && glm::length(st.vel) > 1e-5f) {
      Vec3 np = st.pos + st.vel * dt;
      st.corridor.movePosition(fv(np), query, &filter);
      st.pos = Vec3(st.corridor.getPos()[0], st.corridor.getPos()[1], st.corridor.getPos()[2]);
      bool found = false;
      float y = floorHeightAt(st.pos, found);
      if (found) st.pos.y = y;
      st.cacheValid = false;
    }
    writeBack(st, dt);
  }
}

void NavImpl::fillPath(const NavAgentState& st) const {
  if (st.cacheValid) return;
  st.cacheValid = true;
  st.pathCache.corners.clear();
  st.remainingCache = 0;
  if (!st.hasPath) {
    st.pathCache.status = NavMeshPathStatus::PathInvalid;
    return;
  }
  std::vector<float>& pts = cornerPts;
  std::vector<unsigned char>& flags = cornerFlags;
  std::vector<dtPolyRef>& refs = cornerRefs;
  pts.resize(kMaxCorners * 3);
  flags.resize(kMaxCorners);
  refs.resize(kMaxCorners);
  int ns = 0;
  query->findStraightPath(fv(st.pos), st.corridor.getTarget(), st.corridor.getPath(), st.corridor.getPathCount(),
                          pts.data(), flags.data(), refs.data(), &ns, kMaxCorners, 0);
  for (int i = 0; i < ns; ++i)
    st.pathCache.corners.push_back(onFloor(Vec3(pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2])));
  for (int i = 1; i < ns; ++i) st.remainingCache += glm::distance(st.pathCache.corners[i - 1], st.pathCache.corners[i]);
  st.pathCache.status = st.status;
}

// ---------------------------------------------------------------- the component

namespace {
NavMesh* navOf(const Component& c) { return c.engine().service<NavMesh>(); }
const NavMeshPath kNoPath;
}  // namespace

void NavMesh::addAgent(NavMeshAgent* a) { impl_->add(a); }
void NavMesh::removeAgent(NavMeshAgent* a) { impl_->remove(a); }

void NavMeshAgent::onEnable() {
  if (NavMesh* n = navOf(*this)) n->addAgent(this);
}

void NavMeshAgent::onDisable() {
  if (NavMesh* n = navOf(*this)) n->removeAgent(this);
}

bool NavMeshAgent::setDestination(const Vec3& target) {
  if (!state_) return false;  // a switched-off agent goes nowhere
  return navOf(*this)->impl().setDestination(*state_, target);
}

Vec3 NavMeshAgent::destination() const {
  if (state_ && state_->destWaiting) return state_->destAsked;
  return state_ && state_->hasPath ? state_->dest : transform()->position();
}

bool NavMeshAgent::pathPending() const { return state_ && state_->destWaiting; }
Vec3 NavMeshAgent::velocity() const { return state_ ? state_->vel : Vec3(0); }

void NavMeshAgent::setVelocity(const Vec3& v) {
  if (state_ && finite(v)) state_->vel = Vec3(v.x, 0, v.z);
}

Vec3 NavMeshAgent::desiredVelocity() const { return state_ ? state_->dvel : Vec3(0); }

Vec3 NavMeshAgent::nextPosition() const {
  return state_ && state_->placed ? state_->pos + Vec3(0, baseOffset, 0) : transform()->position();
}

void NavMeshAgent::setNextPosition(const Vec3& p) {
  if (!state_) return;
  NavImpl& impl = navOf(*this)->impl();
  impl.moveTo(*state_, p - Vec3(0, baseOffset, 0));
  impl.writeBack(*state_, 0);
}

Vec3 NavMeshAgent::steeringTarget() const { return state_ && state_->hasPath ? state_->steer : nextPosition(); }

float NavMeshAgent::remainingDistance() const {
  if (!state_ || !state_->hasPath) return 0;
  navOf(*this)->impl().fillPath(*state_);
  return state_->remainingCache;
}

const NavMeshPath& NavMeshAgent::path() const {
  if (!state_) return kNoPath;
  navOf(*this)->impl().fillPath(*state_);
  return state_->pathCache;
}

bool NavMeshAgent::hasPath() const { return state_ && state_->hasPath; }

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  return state_ && state_->hasPath ? state_->status : NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::isOnNavMesh() const {
  if (!state_) return false;
  NavImpl& impl = navOf(*this)->impl();
  impl.flushFor({transform()->position()});
  const Vec3 at = transform()->position() - Vec3(0, baseOffset, 0);
  if (!state_->placed && !impl.held(at)) impl.place(*state_, at);
  return state_->placed;
}

bool NavMeshAgent::warp(const Vec3& position) {
  if (!state_ || !finite(position)) return false;
  NavImpl& impl = navOf(*this)->impl();
  impl.flushFor({position});
  if (impl.held(position - Vec3(0, baseOffset, 0))) {
    // Its tiles are still to come: it waits there, unplaced, and comes alive once they are in.
    state_->destWaiting = false;
    state_->placed = false;
    state_->hasPath = false;
    state_->vel = state_->dvel = Vec3(0);
    state_->cacheValid = false;
    if (updatePosition) transform()->setPosition(position);
    return true;
  }
  Vec3 on;
  if (!impl.nearest(position - Vec3(0, baseOffset, 0), on)) return false;  // stays where it was
  state_->destWaiting = false;
  state_->hasPath = false;
  state_->vel = state_->dvel = Vec3(0);
  return impl.place(*state_, position - Vec3(0, baseOffset, 0));
}

void NavMeshAgent::resetPath() {
  if (!state_) return;
  state_->hasPath = false;
  state_->destWaiting = false;
  state_->status = NavMeshPathStatus::PathInvalid;
  state_->cacheValid = false;
}

bool NavMeshAgent::calculatePath(const Vec3& target, NavMeshPath& p) const {
  p.clearCorners();
  if (!state_) return false;
  return navOf(*this)->calculatePath(nextPosition() - Vec3(0, baseOffset, 0), target, p);
}

}  // namespace tv
