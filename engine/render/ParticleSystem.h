#pragma once
// Particles simulated on the CPU and drawn as camera-facing quads. The simulation needs no
// GL: the render service advances it each frame, headless runs included.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/Renderer.h"

namespace tv {

// A value picked per particle between two ends (both included); equal ends give a constant.
struct MinMaxFloat {
  float min = 0, max = 0;
  MinMaxFloat() = default;
  MinMaxFloat(float v) : min(v), max(v) {}
  MinMaxFloat(float a, float b) : min(a), max(b) {}
};
struct MinMaxColor {
  Color min = Color::white(), max = Color::white();
  MinMaxColor() = default;
  MinMaxColor(const Color& c) : min(c), max(c) {}
  MinMaxColor(const Color& a, const Color& b) : min(a), max(b) {}
};

enum class ParticleShape { Point, Sphere, Cone, Box };
enum class SimulationSpace { Local, World };

struct Particle {
  Vec3 position{0};  // in the system's simulation space
  Vec3 velocity{0};
  Color startColor = Color::white();
  float startSize = 1;
  float rotation = 0;  // degrees, around the view axis
  float angularVelocity = 0;
  float age = 0;
  float lifetime = 1;
};

class ParticleSystem : public Renderer {
 public:
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  MinMaxFloat startLifetime{5};
  MinMaxFloat startSpeed{5};
  MinMaxFloat startSize{1};
  MinMaxColor startColor;
  MinMaxFloat startRotation{0};
  MinMaxFloat angularVelocity{0};
  float gravityModifier = 0;
  float drag = 0;  // velocity lost per second, as a share
  SimulationSpace simulationSpace = SimulationSpace::Local;
  int maxParticles = 1000;
  float emissionRate = 10;  // particles per second while emitting
  int burstCount = 0;       // particles emitted at once when playing starts
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25;  // cone half-angle, degrees
  float shapeRadius = 1;
  Vec3 boxSize{1, 1, 1};
  // Over each particle's life the colour is multiplied from white toward this, and the size
  // from 1 toward `endSizeScale`.
  Color endColor = Color::white();
  float endSizeScale = 1;
  bool useUnscaledTime = false;
  uint32_t randomSeed = 0;  // 0: seeded from the object's name

  RendererKind kind() const override { return RendererKind::Particles; }

  void play();
  // Stops emitting; with `clearParticles` the living ones go too.
  void stop(bool clearParticles = false);
  void pause();
  void clear();
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const;
  bool hasParticlesOrPlaying() const { return playing_ || !particles_.empty(); }
  void emit(int count);
  // Advances by dt seconds (the render service calls it each frame).
  void simulate(float dt);
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return time_; }
  // Current colour and size of a particle, with the over-life changes.
  Color colorOf(const Particle& p) const;
  float sizeOf(const Particle& p) const;
  // World position of a particle.
  Vec3 worldPosition(const Particle& p) const;
  BoundingBox worldBounds() const override;

  void awake() override;

 private:
  float rand01();
  float pick(const MinMaxFloat& r);
  void spawnOne();
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  float emitDebt_ = 0;
  bool seeded_ = false;
  std::mt19937 rng_;
};

}  // namespace tv
