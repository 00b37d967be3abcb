#pragma once
// The root of a streamed level section. While the player is within levelRadius of the section's
// centre its robots, terminals, turrets and furniture are on; farther away they are off and,
// outside memory levels, locked again every frame, so coming back finds the section fresh.
#include <string>
#include <vector>

#include "core/RewindHistory.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class SecurityTerminal;
class LevelEnd_continuous;
class WireScript;
class CameraControl;
namespace tv {
class Camera;
}

class Scene_activateObj : public tv::Behaviour, public RewindParticipant {
 public:
  tv::Vec3 centerOffset{0};
  float levelRadius = 45;
  tv::Vec3 levelCenter{0};
  std::vector<tv::Ref<tv::GameObject>> childrenToActivate;
  std::vector<tv::Ref<tv::GameObject>> childrenToActivate_array;
  tv::Ref<tv::GameObject> player;
  std::vector<tv::Ref<SecurityTerminal>> terminal_scripts;
  tv::Ref<LevelEnd_continuous> levelEnd;
  std::vector<tv::Ref<WireScript>> wire_scripts;
  float distance = 0;
  bool perspectiveCam = false;
  tv::Vec3 camOffset{0};
  tv::Ref<tv::Camera> cam;
  tv::Ref<CameraControl> cam_control;
  bool memoryLevel = false;
  std::vector<tv::Ref<tv::GameObject>> memoryFurnitures;
  bool furnituresFloat = true;
  bool childrenActivated = false;

  // Whether a direct child of the root is one the section switches.
  static bool IsSwitchedChild(const std::string& childName);

  void ActivateChildren(bool on);
  // The section's terminals, wires and gate back to locked and unharmed.
  virtual void ReLock();
  virtual void Lock_LevelEnd();

  // A section keeps no history: each world frame locks its exit again, and a restart relocks its
  // terminals before time runs again.
  void ResetPastFrames() override {}
  void InitiateRecall(int) override { Lock_LevelEnd(); }
  void ExitRecall() override {}
  void Reset() override { ReLock(); }
  RewindRole Role() const override {
    using C = RewindCall;
    return {RewindJoin::Anywhere(), RewindPlaces(90, {C::WorldFrame, C::RestartBeforeClock})};
  }

  void awake() override;
  void update() override;

 private:
  bool locksCollected_ = false;
  void collectLocks();
  tv::Routine floatFurniture();
};
