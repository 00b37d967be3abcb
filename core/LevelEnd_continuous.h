#pragma once
// A zone's exit gate: it opens once every security terminal of its section is unlocked (or the
// mirror puzzle writes `unlocked`), changes its lights, turns its lock cylinder and draws a
// widening ring on the floor until the player has come close. Its section relocks it when the
// player leaves, the level restarts or a rewind starts.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class LineRenderer;
class MeshRenderer;
class Material;
}  // namespace tv
class AudioScript;
class SecurityTerminal;

class LevelEnd_continuous : public tv::Behaviour {
 public:
  static constexpr int kLockedLayer = 13;
  static constexpr int kOpenLayer = 21;
  static constexpr float lrRadiusMinimum = 2;
  static constexpr float lrRadiusThreshold = 20;
  static constexpr float lrRadius_speed = 8;
  static constexpr float lrHeight = 0.3f;
  static constexpr float playerDistanceThresh = 2;

  std::vector<tv::Ref<tv::GameObject>> terminals;
  std::vector<tv::Ref<SecurityTerminal>> terminals_scripts;
  tv::Ref<tv::GameObject> player;
  std::shared_ptr<tv::Material> lockedMat, unlockMat;
  std::vector<tv::Ref<tv::MeshRenderer>> greenMats;
  tv::Ref<tv::GameObject> pipeParent;
  bool unlocked = false;
  bool matChanged = false;
  tv::Ref<tv::LineRenderer> lr;
  int lrVertexCount = 64;
  float lrWidth = 0.05f;
  float lrRadius = lrRadiusMinimum;
  tv::Color lrColor{1, 1, 1, 0.7f};
  tv::Vec3 thisPos;
  bool seen = false;
  bool memoryLevel = false;
  tv::Ref<AudioScript> audioScript;
  // An entry passage: no locks and open in its scene. It stays open through relocks, or the
  // first restart would shut the zone's way in for good.
  bool openPassage = false;

  // Makes every terminal (tag "Collectible") of the loaded scenes a lock, finds the player again
  // and relocks. Called after a level was built at run time.
  void FetchTerminals();
  // Back to locked, whatever state the gate was in; memory levels keep their gates as they are.
  void ReLock();
  void LaserPuzzle_OverrideUnlock() { unlocked = true; }
  // The ring's alpha for a ground distance to the player and a ring radius.
  static float RingAlpha(float distance, float radius);

  void awake() override;
  void start() override;
  void update() override;

 private:
  void collectLocks(const std::vector<tv::GameObject*>& candidates);
  void open();
  void setCarving(bool on);
  void ringStep();
  void setLights(const std::shared_ptr<tv::Material>& m);
  tv::Routine turnCylinder();
};
