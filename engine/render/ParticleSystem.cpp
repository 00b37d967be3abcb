/*
 * Runs a particle effect on the CPU: it spawns particles from a shape, moves and ages them, and
 * works out their colour, size and bounds. simulate() turns the playing state, the clock and a
 * fractional emission debt into a number to spawn, emit() holds that under maxParticles, and
 * spawnOne() fills in each particle. Random choices come from one generator seeded on first use,
 * so the order of the draws is part of the result. Positions are stored in the simulation space,
 * so switching that space while particles live would reinterpret them.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace tv {

void ParticleSystem::awake() {
  if (playOnAwake) play();
}

float ParticleSystem::rand01() {
  // Seeding happens once, at the first draw, so changing randomSeed or the object's name later
  // does not alter the sequence.
  if (!seeded_) {
    uint32_t seed = randomSeed;
    if (seed == 0) {
      // Same name, same sparks: runs repeat exactly without touching the game's random source.
      seed = 2166136261u;
      // The cast gives the same hash whether char is signed or not. Objects with equal names get
      // equal sequences.
      for (char c : gameObject() ? gameObject()->name : std::string())
        seed = (seed ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    rng_.seed(seed);
    seeded_ = true;
  }
  // 24 bits fit a float exactly, and dividing by 2^24 - 1 lets both 0 and 1 come up.
  return static_cast<float>(rng_() >> 8) / static_cast<float>((1u << 24) - 1);
}

// Equal ends take no draw, so turning a constant into a range shifts the random values that follow
// it.
float ParticleSystem::pick(const MinMaxFloat& r) { return r.min == r.max ? r.min : r.min + (r.max - r.min) * rand01(); }

void ParticleSystem::play() {
  // Resuming keeps the clock and the debt, and fires no second burst.
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_) return;
  playing_ = true;
  time_ = 0;
  emitDebt_ = 0;
  if (burstCount > 0) emit(burstCount);
}

void ParticleSystem::stop(bool clearParticles) {
  playing_ = false;
  paused_ = false;
  if (clearParticles) clear();
}

void ParticleSystem::pause() {
  if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::clear() {
  particles_.clear();
  emitDebt_ = 0;
}

bool ParticleSystem::isEmitting() const { return playing_ && !paused_ && (looping || time_ < duration); }

void ParticleSystem::emit(int count) {
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(0, maxParticles); ++i) spawnOne();
}

void ParticleSystem::spawnOne() {
  Particle p;
  Vec3 pos(0), dir(0, 0, 1);
  switch (shape) {
    case ParticleShape::Point:
      break;
    case ParticleShape::Sphere: {
      Vec3 d;
      do {
        d = Vec3(rand01() * 2 - 1, rand01() * 2 - 1, rand01() * 2 - 1);
      } while (glm::dot(d, d) > 1 || glm::dot(d, d) < 1e-6f);
      dir = glm::normalize(d);
      pos = d * shapeRadius;
      break;
    }
    case ParticleShape::Cone: {
      // The square root spreads points evenly over the disc: a draw of 0.25 gives r = 0.5, and a
      // quarter of the area lies within that radius.
      float a = rand01() * 2 * kPi, r = std::sqrt(rand01());
      Vec2 disc(std::cos(a) * r, std::sin(a) * r);
      pos = Vec3(disc * shapeRadius, 0);
      // Particles at the rim lean out by the full angle, those at the centre go straight.
      float tilt = math::clamp(shapeAngle, 0.0f, 90.0f) * kDeg2Rad * r;
      dir = Vec3(std::cos(a) * std::sin(tilt), std::sin(a) * std::sin(tilt), std::cos(tilt));
      break;
    }
    case ParticleShape::Box:
      pos = Vec3(rand01() - 0.5f, rand01() - 0.5f, rand01() - 0.5f) * boxSize;
      break;
  }
  float speed = pick(startSpeed);
  Vec3 vel = dir * speed;
  if (simulationSpace == SimulationSpace::World && transform()) {
    pos = Vec3(transform()->localToWorld() * Vec4(pos, 1));
    vel = transform()->rotation() * vel;
  }
  p.position = pos;
  p.velocity = vel;
  // The floor keeps colorOf() and sizeOf() from dividing by zero.
  p.lifetime = std::max(1e-3f, pick(startLifetime));
  p.startSize = pick(startSize);
  float t = startColor.min == startColor.max ? 0 : rand01();
  p.startColor = math::lerp(startColor.min, startColor.max, t);
  p.rotation = pick(startRotation);
  p.angularVelocity = pick(angularVelocity);
  particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
  if (paused_ || dt <= 0) return;
  if (playing_) {
    time_ += dt;
    // Only emission ends here; living particles go on moving and ageing below.
    if (!looping && time_ > duration) {
      playing_ = false;
    } else {
      // Carries the fraction between frames: at 10 per second and dt 0.016 the debt grows by 0.16,
      // so the seventh step reaches 1.12, spawns one and keeps 0.12.
      emitDebt_ += std::max(0.0f, emissionRate) * dt;
      int n = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(n);
      emit(n);
      if (looping && duration > 0 && time_ >= duration) time_ = std::fmod(time_, duration);
    }
  }
  Vec3 g(0, -9.81f * gravityModifier, 0);
  // Local velocities are turned with the object when drawn, so gravity is turned back first to
  // keep pointing down in the world.
  if (simulationSpace == SimulationSpace::Local && transform()) g = glm::inverse(transform()->rotation()) * g;
  // Clamped so that a long step stops a particle instead of reversing it: drag 2 keeps 0.8 at dt
  // 0.1, and 0 from dt 0.5 on.
  float keep = std::max(0.0f, 1 - drag * dt);
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + g * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());
}

Color ParticleSystem::colorOf(const Particle& p) const {
  float t = math::clamp01(p.age / p.lifetime);
  return p.startColor * math::lerp(Color::white(), endColor, t);
}

float ParticleSystem::sizeOf(const Particle& p) const {
  float t = math::clamp01(p.age / p.lifetime);
  return p.startSize * math::lerp(1.0f, endSizeScale, t);
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
  if (simulationSpace == SimulationSpace::World || !transform()) return p.position;
  return Vec3(transform()->localToWorld() * Vec4(p.position, 1));
}

BoundingBox ParticleSystem::worldBounds() const {
  if (particles_.empty()) return BoundingBox(transform() ? transform()->position() : Vec3(0), Vec3(0));
  BoundingBox b(worldPosition(particles_[0]), Vec3(0));
  float biggest = 0;
  for (auto& p : particles_) {
    b.encapsulate(worldPosition(p));
    biggest = std::max(biggest, sizeOf(p));
  }
  // A square turned about the view axis reaches half its diagonal, about 0.707 of its side, so
  // 0.75 of the largest size encloses it.
  b.extents += Vec3(biggest * 0.75f);
  return b;
}

}  // namespace tv
