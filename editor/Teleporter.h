#pragma once
// Endless mode's run: builds one generated level after another. The exit trigger past the
// level's +x side brings the next level (skills carried, counter kept); a death rebuilds from
// counter 0 with skills at 1. For the first 10 s of a level a walled-off exit loses one
// generated obstacle a frame until the way through is open.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace tv {
class Text;
}
class CubeMover;
class Edit_boxes;

class Teleporter : public tv::Behaviour {
 public:
  // Just outside the grid on its centre line.
  static constexpr tv::Vec3 kEntry{-16, 0.68f, 0};
  static constexpr tv::Vec3 kExit{16, 0.68f, 0};
  static constexpr float kClearPathSeconds = 10;

  tv::Vec3 destination{0};  // scene-editor markers only
  float levelRadius = 12;
  tv::Ref<tv::GameObject> editObjects;
  tv::Ref<Edit_boxes> edit_boxes_script;
  tv::Ref<CubeMover> player_script;
  bool regenerating = false;
  tv::Ref<tv::Text> terminalCount;
  float hackLevel = 0, rewindLevel = 0, slowmoLevel = 0, timer = 0;
  float levelClearPathTimer = 0;
  tv::Ref<tv::GameObject> dottedArea;

  void start() override;
  void update() override;
  void onTriggerEnter(tv::Collider& other) override;

  tv::Routine RandomGeneration(bool atStart);
  tv::Routine DeathRegen();
  void ClearPathForPlayer();
  // True while a level is being built (or the avatar walks out before one is).
  bool Generating() const { return generating_; }

  // A blocked path's way out: the generated obstacle (tagged "Wall" under the build folder)
  // nearest `to`, destroyed at once; the room's own walls are never touched. Null when the
  // path is complete or has no corners, or nothing qualifies; `log` names the blocked target.
  static tv::GameObject* OpenPath(tv::Engine& e, tv::GameObject* folder, const tv::Vec3& from, const tv::Vec3& to,
                                  const char* log, const char* destroyedLog);

 private:
  bool generating_ = false;
};
