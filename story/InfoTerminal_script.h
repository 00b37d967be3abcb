#pragma once
// An info-terminal station in a campaign section. Its number is its place among its siblings;
// walking onto it opens the terminal overlay ("InfoTerminal") over the level, or, at stations 5,
// 10, 15, 20 and 25, loads that station's dream once (afterwards it opens the overlay like any
// other). It draws a ring on the floor and spins its top while the avatar is near along x.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace tv {
class BoxCollider;
class Collider;
class GameObject;
class LineRenderer;
}  // namespace tv

class InfoTerminal_script : public tv::Behaviour {
 public:
  static constexpr int kRingPoints = 30;
  static constexpr float kSpinSpeed = 40;     // degrees a second
  static constexpr float kSpinDistance = 50;  // along x
  static constexpr float kEntryWait = 0.2f;   // real seconds
  static constexpr float kGlitchHold = 5;     // real seconds after a dream started

  int stationNumer = 0;
  bool trainyard_dream = false, rubik_dream = false, robot_dance = false, graveyard_dream = false,
       playground_dream = false;
  tv::Ref<tv::GameObject> spinningPart;
  float spinningPart_angle = 0;
  tv::Ref<tv::GameObject> player;
  float distanceThreshold = 2.5f;
  tv::Ref<tv::LineRenderer> lr;
  float lineWidth = 0.05f;
  tv::Ref<tv::LineRenderer> lineToPlayer;
  tv::Ref<tv::BoxCollider> boxCol;
  tv::Ref<tv::GameObject> extraDottedAreas[2];
  bool getting_into_terminal = false;
  bool isGlitch = false;
  bool initialized = false;

  // The dream scene a station number opens, "" for an ordinary station. Station 15's dance
  // stands in the last section: past checkpoint 24 it may be loaded already and would not play.
  static std::string DreamSceneFor(int number, int combinedLoadPoint);

  void start() override;
  void update() override;
  void onTriggerEnter(tv::Collider& other) override;

 private:
  tv::Routine GettingIntoTerminal();
  bool DreamPending() const;
  std::string TakeDream();
};
