#pragma once
// The avatar's trip into a dream and back, written once for every dream controller. Arrival: the
// avatar leaves its place for the dream's arrival point (remembering a return point 4 units to -x
// of where it stood), stands still there and its rewind starts afresh; the routine then holds the
// dream's glitch for 2 s and switches it off. Return: the avatar goes back to that return point,
// again standing still with fresh histories. The avatar's CubeMover and agent are off around
// every move, so neither walks it off mid-jump. Controllers that do something between placing
// and releasing the avatar (an effect fade) call the steps one by one.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace tv {
class Engine;
class GameObject;
class NavMeshAgent;
}  // namespace tv
class CubeMover;
class GlitchEffect;
class Input_script;

class DreamTeleport {
 public:
  // The arrival point of the trainyard, graveyard, playground and Rubik dreams.
  static tv::Vec3 DreamArrival() { return tv::Vec3(248.553f, 0.64241f, 181.083f); }
  static tv::Vec3 ReturnOffset() { return tv::Vec3(-4, 0, 0); }
  static constexpr float kGlitchHold = 2;  // seconds of game time the arrival glitch stays on

  tv::Vec3 returnPoint{0};

  tv::Ref<tv::GameObject> player;
  tv::Ref<CubeMover> mover;
  tv::Ref<tv::NavMeshAgent> agent;
  tv::Ref<Input_script> input;  // on the camera tagged "MainCamera"
  tv::Ref<GlitchEffect> glitch;

  // The avatar (tag "Player") with its CubeMover and agent, the main camera's input hub and glitch.
  void Find(tv::Engine& e);

  // Arrival half, as a routine of the dream's controller: the avatar is at `arrival` before the
  // routine's first wait; the routine ends once the glitch is off.
  tv::Routine Arrive(tv::Engine& e, tv::Vec3 arrival);

  // Return half in one go: off, at the return point, histories restarted, standing still, on.
  void Return();

  // The steps. Off switches the CubeMover first, on the agent first (it snaps to the avatar).
  void SwitchAvatar(bool on);
  void PlaceAvatar(tv::Vec3 p);
  void PlaceAtReturnPoint() { PlaceAvatar(returnPoint); }
  void RestartHistories();  // Input_script::ResetPastFrames
  void StandStill();        // the move target on the avatar
  tv::Vec3 AvatarPosition() const;
};
