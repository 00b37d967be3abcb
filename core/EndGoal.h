#pragma once
// The level goal of the older single levels (tag "End"). The avatar stops at it while it is
// locked and wins on touching it once it is open. A fake door opens into the level instead.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace tv {
class AudioSource;
class Material;
}  // namespace tv

class EndGoal : public tv::Behaviour {
 public:
  tv::Ref<tv::GameObject> player;
  std::shared_ptr<tv::Material> unlockMat;  // the open look of every mesh under the goal
  tv::Ref<tv::GameObject> pipeParent;       // the lock cylinder
  bool unlocked = false;
  tv::Ref<tv::GameObject> EndAudio_obj;
  tv::Ref<tv::AudioSource> endAudio;
  bool fakeDoor = false;
  std::vector<tv::Ref<tv::GameObject>> fakeOutEnableObjects;  // shown when a fake door opens

  // Plays the win sound; the avatar calls it when it touches the open goal.
  void PlayerWins();
  // Opens the goal: the last security terminal of its group was hacked or the last tape taken.
  // A further call shows the open look again and turns the cylinder again from 0.
  void Unlock();

  void awake() override;
  void start() override;

 private:
  tv::Routine turnCylinder();
};
