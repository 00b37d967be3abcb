#pragma once
// The rewind tutorial: a spinning glitch object in the first section. Touched by the avatar
// once ready, it stops time, blurs the view and zooms in the tutorial canvas; the canvas's close
// button (SetWatched) lets time run, zooms the canvas away and dims the object until the avatar
// has walked 3 units off. Its waits run on real time, since time stands still while the canvas
// shows. Rewind_tuto_header writes the canvas's title.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace tv {
class BlurEffect;
class Material;
class Text;
}  // namespace tv

class Rewind_GlitchTutorial : public tv::Behaviour {
 public:
  static constexpr float kSpinSpeed = 75;  // degrees per second of game time
  static constexpr float kShownScale = 2.52f;
  static constexpr float kZoomRate = 5;  // the zoom takes 0.2 s
  static constexpr float kHold = 5;
  static constexpr float kLeaveDistance = 3;
  static constexpr float kLeavePoll = 0.5f;

  tv::Ref<tv::GameObject> rewindTutoCanvas;
  float zAngle = 0;
  bool interacted = false;
  bool ready = false;
  bool tutorialGraphicWatched = false;
  std::shared_ptr<tv::Material> mat;
  tv::Color activeColor{1, 1, 1, 1};
  tv::Color inactiveColor{1, 1, 1, 0.25f};
  tv::Ref<tv::BlurEffect> blur;
  tv::Ref<tv::GameObject> player;

  // The scripted escape sequence's cast (held; nothing here starts it).
  tv::Ref<tv::GameObject> rewindEnemy, enemyBody, enemySc_target0, enemySc_target1;
  tv::Ref<tv::GameObject> rewind_tuto_arrowGroup, rewind_tuto_ghost, dottedArea, beginningCheckpoint_t;
  tv::Ref<tv::Text> rewind_tuto_ghost_textBox;

  // Called by the canvas's close button.
  void SetWatched();
  // The escape sequence through the first room's robot; held for a scripted start.
  tv::Routine EscapeSequence();

  void awake() override;
  void start() override;
  void update() override;
  void onTriggerEnter(tv::Collider& other) override;

 private:
  tv::Routine arrive();
  tv::Routine zoom(bool increase);
  tv::Routine waitForLeave();
  tv::GameObject* panel() const;
  void setBlur(bool on);
  void setColor(const tv::Color& c);
};

class Rewind_tuto_header : public tv::Behaviour {
 public:
  static constexpr int kRewindRow = 23, kPlayerRow = 73, kWorldRow = 74;
  tv::Ref<tv::Text> textComp;
  bool isPlayerRewind = true;

  // Row 23, " - ", then row 73 on the avatar's canvas or row 74 on the world's.
  static std::string HeaderText(bool isPlayerRewind, const std::string& language);

  void start() override;
};
