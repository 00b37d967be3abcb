#pragma once
// The visible cone of one sight ray: a fan mesh with its own material copy, drawn out to the
// ray's current reach ("_DetectionDistance", written by the ray at each cast) and cut short where
// a wall stands in the way, so the player sees what the robot can see.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

class enemy_lines;
namespace tv {
class Camera;
class Material;
class Mesh;
class MeshRenderer;
class RenderTexture;
}  // namespace tv

class Sightcone : public tv::Behaviour {
 public:
  // Side of the cone's picture that an optional camera draws into.
  static constexpr int kTextureSize = 64;
  // Fan segments across the cone's 60 degrees.
  static constexpr int kSegments = 12;
  // Walls are looked for every this many frames (robots take turns).
  static constexpr int kClipEveryFrames = 2;
  // Layers that cut the cone short: walls and locked gates, open gates and zone doors.
  static constexpr uint32_t kWallMask = (1u << 13) | (1u << 21);

  tv::Ref<tv::MeshRenderer> mr;
  tv::Ref<tv::Camera> cam;
  tv::Ref<enemy_lines> enemyLines;
  std::shared_ptr<tv::Material> mat;
  tv::Color innerColor{1, 1, 1, 0.5f};
  tv::Color outerColor{1, 1, 1, 0.06f};

  // The reach the cone shows now.
  float shownReach() const { return shownReach_; }

  void start() override;
  void lateUpdate() override;

 private:
  void rebuild(float reach);
  std::shared_ptr<tv::Mesh> mesh_;
  std::shared_ptr<tv::RenderTexture> texture_;
  std::vector<float> clip_;  // free length along each fan edge, world units
  std::vector<tv::Vec3> verts_;
  std::vector<tv::Color> colors_;
  tv::RayFanKeep walls_;      // the walls the last fan gathered, kept while the cone stays near
  tv::Vec3 clippedAt_{1e9f};  // where the cone stood and looked at its last wall check
  tv::Vec3 clippedLooking_{0};
  float clippedReach_ = -1;
  float shownReach_ = -1;
  int frameCounter_ = 0;
};
