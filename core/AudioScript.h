#pragma once
// The sound hub on the object tagged "AudioFolder". Its children hold the level's fixed sounds in
// a fixed order (typing, ambience, death, two spares, file pick-up, ring, four mirror notes, the
// grid game's source); others call the hub rather than play those sources themselves.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class CubeMover;
namespace tv {
class AudioSource;
}

class AudioScript : public tv::Behaviour {
 public:
  // Child indices of the hub's sounds.
  static constexpr int kTyping = 0, kAmbience = 1, kDeath = 2, kFileCollected = 5, kFinishedRing = 6, kMirrorA = 7,
                       kGridGame = 11;

  tv::Ref<tv::AudioSource> typing, ambience, death, fileCollected, finishedRing;
  tv::Ref<tv::AudioSource> mA, mB, mC, mD;
  tv::Ref<tv::AudioSource> gridGameSound;
  tv::Ref<tv::AudioSource> miniGameComplete;  // set in the scene
  tv::Ref<tv::AudioSource> BGM_Source;        // the music that lives across scenes, if any
  tv::Ref<CubeMover> playerScript;
  bool deathPlayed = false;
  int mirrorSoundNum = 1;  // the next mirror note, 1..4
  std::vector<tv::Ref<tv::GameObject>> activeChilren;

  // Each call restarts the click, so fast typing never layers it.
  void PlayTyping();
  void PlayFileCollected();
  void PlayFinishedRingSound();
  void Play_MinigameComplete();
  // The mirror notes take turns across every mirror of the scene.
  void PlayMirrorSound();
  tv::AudioSource* Return_GridGame_Asource() const { return gridGameSound.get(); }
  // Level restart: the death sound is armed again and the ambience comes back (no fade-in).
  void Reset();
  // Brings the music to the saved volume over 101 physics steps.
  tv::Routine BGM_volume_fade();
  void ActivateChildren();

  void start() override;
  void update() override;

 private:
  tv::Routine ambienceFadeIn();
};
