/*
 * Plays an AnimatorController on one object: each update moves every layer's clock, finishes or
 * starts a transition, then writes the blended clip values to the child transforms. The shared
 * controller is only read; what changes per object lives in layers_, which matches
 * controller->layers by index, and in params_, where every parameter type is a float. Both are
 * copied by rebuild(), so code that indexes them first compares the controller pointer with
 * builtFor_. warned_ holds one key per problem, so each is logged once.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationService.h"
#include "engine/core/Engine.h"

namespace tv {

// An animator can die while still listed, and the service holds raw pointers, so it must take
// itself out here.
Animator::~Animator() {
  if (registeredWith) registeredWith->remove(this);
}

// 32-bit FNV-1a over the bytes. The uint8_t cast keeps bytes above 127 from being sign-extended,
// so the hash is the same whether char is signed or not. The result is often negative: the empty
// string gives -2128831035.
int Animator::stringToHash(const std::string& name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return static_cast<int>(h);
}

void Animator::awake() { rebuild(); }

// With no service yet, nothing is registered here; the service's first afterUpdate picks the
// animator up.
void Animator::onEnable() {
  if (AnimationService* s = AnimationService::of(engine())) s->add(this);
}

void Animator::onDisable() {
  if (registeredWith) registeredWith->remove(this);
}

// builtFor_ is set before the null check, so a missing controller also counts as built and is not
// rebuilt on each call. Only the pointer is compared: after adding layers or parameters to the
// same controller, call rebuild() again. Child bindings and logged warnings are kept.
void Animator::rebuild() {
  builtFor_ = controller.get();
  layers_.clear();
  params_.clear();
  if (!controller) return;
  for (auto& p : controller->parameters) params_[p.name] = p.defaultValue;
  for (auto& l : controller->layers) {
    LayerRun r;
    // stateIndex gives -1 for an empty or unknown default, which max turns into the first state. A
    // layer without states keeps current at -1, and update() and applyPose() pass over it.
    if (!l.states.empty()) r.current = std::max(0, l.stateIndex(l.defaultState));
    layers_.push_back(r);
  }
}

// Lookup behind all the setters and getters. The const_cast lets a const getter rebuild after the
// controller was swapped. The returned pointer reaches into params_ and dies at the next
// rebuild(), so use it at once.
float* Animator::param(const std::string& name, bool warn) const {
  if (controller.get() != builtFor_) const_cast<Animator*>(this)->rebuild();
  auto it = params_.find(name);
  if (it != params_.end()) return &it->second;
  if (warn && std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.push_back(name);
    std::string who = gameObject() ? gameObject()->name : "?";
    logger().warn("animator on " + who + ": no parameter \"" + name + "\"");
  }
  return nullptr;
}

void Animator::setFloat(const std::string& n, float v) {
  if (float* p = param(n, true)) *p = v;
}
float Animator::getFloat(const std::string& n) const {
  float* p = param(n, true);
  return p ? *p : 0.0f;
}
void Animator::setInt(const std::string& n, int v) { setFloat(n, static_cast<float>(v)); }
// Rounds to the nearest integer instead of cutting off, so a float parameter of 2.7 reads as 3.
// Integers beyond 16777216 may lose their last digits in the float store.
int Animator::getInt(const std::string& n) const { return static_cast<int>(std::lround(getFloat(n))); }
void Animator::setBool(const std::string& n, bool v) { setFloat(n, v ? 1.0f : 0.0f); }
bool Animator::getBool(const std::string& n) const { return getFloat(n) != 0; }
void Animator::setTrigger(const std::string& n) { setFloat(n, 1); }
void Animator::resetTrigger(const std::string& n) { setFloat(n, 0); }
bool Animator::hasParameter(const std::string& n) const { return param(n, false) != nullptr; }

const AnimatorLayer* Animator::layerDef(int i) const {
  if (!controller || i < 0 || i >= static_cast<int>(controller->layers.size())) return nullptr;
  return &controller->layers[static_cast<size_t>(i)];
}

// A state without a clip counts as one second long, so its normalized time and exit times still
// work.
float Animator::stateLength(const AnimatorState& s) const { return s.clip ? s.clip->duration() : 1.0f; }

// The parameter multiplies the state's own speed: speed 2 with a parameter at 0.5 gives 1. An
// unknown parameter leaves the speed as it is.
float Animator::stateSpeed(const AnimatorState& s) const {
  float k = s.speed;
  if (!s.speedParameter.empty())
    if (float* p = param(s.speedParameter, true)) k *= *p;
  return k;
}

void Animator::play(const std::string& state, int layer, float normalizedTime) {
  if (controller.get() != builtFor_) rebuild();
  if (!controller) return;
  int li = -1, si = -1;
  for (int i = 0; i < static_cast<int>(controller->layers.size()); ++i) {
    if (layer >= 0 && i != layer) continue;
    si = controller->layers[static_cast<size_t>(i)].stateIndex(state);
    if (si >= 0) {
      li = i;
      break;
    }
  }
  if (li < 0) {
    // The prefix keeps this key apart from a parameter of the same name, which param() stores bare
    // in warned_.
    std::string key = "state:" + state;
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
      warned_.push_back(key);
      logger().warn("animator on " + (gameObject() ? gameObject()->name : std::string("?")) + ": no state \"" + state +
                    "\"");
    }
    return;
  }
  LayerRun& r = layers_[static_cast<size_t>(li)];
  // NaN, the default argument, stands for "no time given"; 0 is a real request to restart.
  const bool timed = !std::isnan(normalizedTime);
  // Calling this every step for the state already playing must not keep rewinding it.
  if (!timed && (r.current == si || r.next == si)) return;
  const AnimatorState& st = controller->layers[static_cast<size_t>(li)].states[static_cast<size_t>(si)];
  r.current = si;
  // Normalized time becomes seconds: 0.5 in a 2 second clip starts at 1 second.
  r.time = timed ? normalizedTime * stateLength(st) : 0;
  r.next = -1;
  r.fadeElapsed = r.fadeDuration = 0;
  // Posed at once, so the new state shows without waiting for the next update.
  applyPose();
}

// Uses the first allowed layer that has the state. A fade already heading elsewhere is replaced:
// current plays on, while next and the fade clock start again. Unlike play(), it writes no pose
// itself; the next update does.
void Animator::crossFade(const std::string& state, float duration, int layer) {
  if (controller.get() != builtFor_) rebuild();
  if (!controller) return;
  for (int i = 0; i < static_cast<int>(controller->layers.size()); ++i) {
    if (layer >= 0 && i != layer) continue;
    int si = controller->layers[static_cast<size_t>(i)].stateIndex(state);
    if (si < 0) continue;
    LayerRun& r = layers_[static_cast<size_t>(i)];
    if (r.current == si || r.next == si) return;
    startTransition(i, si, duration);
    return;
  }
  play(state, layer);  // logs the missing state
}

// An index out of range returns the default info with an empty name. That is how
// getNextAnimatorStateInfo answers outside a fade, when next is -1.
AnimatorStateInfo Animator::info(int layer, int state, float time) const {
  AnimatorStateInfo s;
  const AnimatorLayer* l = layerDef(layer);
  if (!l || state < 0 || state >= static_cast<int>(l->states.size())) return s;
  const AnimatorState& st = l->states[static_cast<size_t>(state)];
  s.name = st.name;
  s.shortNameHash = stringToHash(st.name);
  s.length = stateLength(st);
  // 2.5 seconds into a 1 second loop gives 2.5: two whole loops and half of the third.
  s.normalizedTime = time / s.length;
  s.speed = stateSpeed(st);
  s.loop = st.clip ? st.clip->loop : false;
  return s;
}

AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) const {
  // Getters do not rebuild, so layers_ may still belong to a controller that was swapped out. This
  // check guards layers_, and info() checks the index against the controller's own layers.
  if (layer < 0 || layer >= layerCount()) return {};
  const LayerRun& r = layers_[static_cast<size_t>(layer)];
  return info(layer, r.current, r.time);
}

AnimatorStateInfo Animator::getNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const LayerRun& r = layers_[static_cast<size_t>(layer)];
  return info(layer, r.next, r.nextTime);
}

bool Animator::isInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

// All conditions must hold, and an empty list holds at once. An unknown parameter reads as 0, so
// IfNot on it is true.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
  for (auto& c : t.conditions) {
    float* p = param(c.parameter, true);
    float v = p ? *p : 0;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        ok = v != 0;
        break;
      case ConditionMode::IfNot:
        ok = v == 0;
        break;
      case ConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case ConditionMode::Less:
        ok = v < c.threshold;
        break;
      case ConditionMode::Equals:
        // Parameters are floats, so equality allows a small difference: 3.000001 equals 3.
        ok = std::abs(v - c.threshold) < 1e-5f;
        break;
      case ConditionMode::NotEqual:
        ok = std::abs(v - c.threshold) >= 1e-5f;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Clears only the triggers this transition names; others stay set for later. Bools and numbers are
// never reset.
void Animator::consumeTriggers(const AnimatorTransition& t) {
  if (!controller) return;
  for (auto& c : t.conditions) {
    const AnimatorParameter* p = controller->parameter(c.parameter);
    if (p && p->type == AnimatorParameterType::Trigger) params_[c.parameter] = 0;
  }
}

// Without a duration the layer switches on the spot. Otherwise current keeps playing beside next
// until update() has counted fadeElapsed up to fadeDuration.
void Animator::startTransition(int layer, int to, float duration) {
  LayerRun& r = layers_[static_cast<size_t>(layer)];
  if (duration <= 0) {
    r.current = to;
    r.time = 0;
    r.next = -1;
    r.fadeElapsed = r.fadeDuration = 0;
    return;
  }
  r.next = to;
  r.nextTime = 0;
  r.fadeElapsed = 0;
  r.fadeDuration = duration;
}

void Animator::update(float dt) {
  if (controller.get() != builtFor_) rebuild();
  if (!controller) return;
  const float d = dt * speed;
  // Runs before the clocks move, so the walk uses the states and blend the step began with.
  if (applyRootMotion) applyRootMotion_(d);
  for (int li = 0; li < layerCount(); ++li) {
    LayerRun& r = layers_[static_cast<size_t>(li)];
    const AnimatorLayer& def = controller->layers[static_cast<size_t>(li)];
    if (r.current < 0 || r.current >= static_cast<int>(def.states.size())) continue;
    const AnimatorState& cur = def.states[static_cast<size_t>(r.current)];
    const float len = stateLength(cur);
    // Normalized time before and after the step; exitReached needs both to see whether an exit
    // point was crossed.
    const float before = r.time / len;
    r.time += d * stateSpeed(cur);
    const float after = r.time / len;
    if (r.next >= 0) {
      r.nextTime += d * stateSpeed(def.states[static_cast<size_t>(r.next)]);
      // The absolute value lets a fade finish when the animator plays backwards. The states' own
      // speeds do not affect the fade.
      r.fadeElapsed += std::abs(d);
      if (r.fadeElapsed >= r.fadeDuration) {
        r.current = r.next;
        // The incoming state keeps the time it gained during the fade, so its motion runs on
        // without a jump.
        r.time = r.nextTime;
        r.next = -1;
        r.fadeElapsed = r.fadeDuration = 0;
      }
      continue;  // a blend in progress is not interrupted
    }
    auto exitReached = [&](const AnimatorTransition& t) {
      if (!t.hasExitTime) return true;
      bool loops = cur.clip && cur.clip->loop;
      if (loops && t.exitTime < 1) {
        // A looping state passes its exit point once per loop.
        float base = std::floor(before);
        for (float k : {base, base + 1})
          if (before < k + t.exitTime && after >= k + t.exitTime) return true;
        return false;
      }
      // Stays true once reached, so conditions may be met later. For a looping clip, an exitTime
      // of 2 means after two full loops.
      return after >= t.exitTime;
    };
    // Transitions from any state are looked at first, then the current state's own.
    const AnimatorTransition* taken = nullptr;
    // Within a pass the first transition in list order that qualifies wins, so the order of
    // def.transitions is a priority.
    for (int pass = 0; pass < 2 && !taken; ++pass) {
      for (auto& t : def.transitions) {
        bool any = t.from.empty();
        if ((pass == 0) != any) continue;
        if (!any && t.from != cur.name) continue;
        int to = def.stateIndex(t.to);
        if (to < 0) continue;
        // Otherwise a bool that stays true would restart its own state over and over.
        if (any && to == r.current && !t.canTransitionToSelf) continue;
        if (!exitReached(t) || !conditionsHold(t)) continue;
        taken = &t;
        break;
      }
    }
    if (taken) {
      // Layers run in order, so a trigger used up here already reads 0 when later layers test it
      // in the same step.
      consumeTriggers(*taken);
      startTransition(li, def.stateIndex(taken->to), taken->duration);
    }
  }
  applyPose();
}

// Resolves a track path once and remembers the object. The Ref gives null after the object is
// destroyed, and the path is then searched again, so a replacement child of the same name is
// picked up. A failed search is not remembered, only its warning.
GameObject* Animator::bound(const std::string& path) {
  if (path.empty()) return gameObject();
  auto it = bindings_.find(path);
  if (it != bindings_.end())
    if (GameObject* g = it->second.get()) return g;
  Transform* t = transform() ? transform()->find(path) : nullptr;
  if (!t) {
    std::string key = "path:" + path;
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
      warned_.push_back(key);
      logger().warn("animator on " + (gameObject() ? gameObject()->name : std::string("?")) + ": no child \"" + path +
                    "\"");
    }
    return nullptr;
  }
  bindings_[path] = Ref<GameObject>(t->gameObject());
  return t->gameObject();
}

// Only layer 0 moves the object. It relies on update() having checked and rebuilt the controller,
// and d already includes the animator's speed.
void Animator::applyRootMotion_(float d) {
  if (layers_.empty() || !gameObject() || d == 0) return;
  const LayerRun& r = layers_[0];
  const AnimatorLayer& def = controller->layers[0];
  auto speedOf = [&](int s) {
    if (s < 0 || s >= static_cast<int>(def.states.size())) return 0.0f;
    const AnimatorState& st = def.states[static_cast<size_t>(s)];
    return st.clip ? st.clip->forwardSpeed * stateSpeed(st) : 0.0f;
  };
  float v = speedOf(r.current);
  // During a fade the speed is blended like the pose: from 2 to 6, a quarter of the way through,
  // gives 3.
  if (r.next >= 0 && r.fadeDuration > 0) v += (speedOf(r.next) - v) * math::clamp01(r.fadeElapsed / r.fadeDuration);
  // A NaN or infinite speed would spoil the position for good, since each step adds to the last
  // one.
  if (v == 0 || !std::isfinite(v)) return;
  Transform& t = *transform();
  t.setPosition(t.position() + t.forward() * (v * d));
}

void Animator::applyPose() {
  if (!controller || !gameObject()) return;
  for (int li = 0; li < layerCount(); ++li) {
    const LayerRun& r = layers_[static_cast<size_t>(li)];
    const AnimatorLayer& def = controller->layers[static_cast<size_t>(li)];
    if (r.current < 0 || r.current >= static_cast<int>(def.states.size())) continue;
    // The base layer applies in full whatever its weight says. Higher layers mix over what the
    // layers below have just written, so layer order matters.
    float w = li == 0 ? 1.0f : math::clamp01(def.weight);
    if (w <= 0) continue;
    const AnimationClip* a = def.states[static_cast<size_t>(r.current)].clip.get();
    const AnimationClip* b = r.next >= 0 ? def.states[static_cast<size_t>(r.next)].clip.get() : nullptr;
    float f = r.next >= 0 && r.fadeDuration > 0 ? math::clamp01(r.fadeElapsed / r.fadeDuration) : 0;
    auto poseOf = [](const AnimationClip* clip, const std::string& path, float time) {
      if (clip)
        for (auto& t : clip->tracks)
          if (t.path == path) return clip->sample(t, time);
      return TrackPose{};
    };
    auto visit = [&](const AnimationClip* clip) {
      if (!clip) return;
      for (auto& t : clip->tracks) {
        // A track both clips key is posed once, on the first clip's visit.
        if (clip == b && a)
          if (std::any_of(a->tracks.begin(), a->tracks.end(), [&](const ClipTrack& o) { return o.path == t.path; }))
            continue;
        GameObject* go = bound(t.path);
        if (!go) continue;
        Transform& tr = go->transform();
        TrackPose pa = poseOf(a, t.path, r.time), pb = b ? poseOf(b, t.path, r.nextTime) : TrackPose{};
        Vec3 p0 = tr.localPosition(), s0 = tr.localScale();
        Quat q0 = tr.localRotation();
        bool fading = b != nullptr;
        // Blends one channel, first between the clips by f, then over the present value by w. A
        // channel clip a lacks starts from the present value; one clip b lacks stays at a's. With
        // a at 0, b at 10, f 0.5, a present value of 1 and w 0.5, the clips give 5 and the result
        // is 3.
        auto pick = [&](bool hasA, bool hasB, auto va, auto vb, auto now, auto mix) {
          auto from = hasA ? va : now;
          auto to = fading && hasB ? vb : from;
          return mix(now, mix(from, to, f), w);
        };
        auto mixV = [](const Vec3& x, const Vec3& y, float k) { return x + (y - x) * k; };
        auto mixQ = [](const Quat& x, const Quat& y, float k) { return glm::slerp(x, y, k); };
        if (pa.hasPosition || pb.hasPosition)
          tr.setLocalPosition(pick(pa.hasPosition, pb.hasPosition, pa.position, pb.position, p0, mixV));
        if (pa.hasRotation || pb.hasRotation)
          tr.setLocalRotation(pick(pa.hasRotation, pb.hasRotation, pa.rotation, pb.rotation, q0, mixQ));
        if (pa.hasScale || pb.hasScale) tr.setLocalScale(pick(pa.hasScale, pb.hasScale, pa.scale, pb.scale, s0, mixV));
      }
    };
    visit(a);
    visit(b);
  }
}

}  // namespace tv
