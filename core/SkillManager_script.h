#pragma once
// The upgrade screen: three sections (hack, rewind, reflex) of thirteen level squares, a points
// badge, and plus and minus buttons that spend and refund upgrade points.
//
// The root's children 1, 2 and 3 are the sections; children 3 to 15 of each section are its
// squares. The six sounds are, in order: hack down, rewind down, reflex down, hack up, rewind
// up, reflex up.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tv {
class AudioSource;
class Button;
class RectTransform;
class Text;
}  // namespace tv
class PlayerSkills;

class SkillManager_script : public tv::Behaviour {
 public:
  static constexpr float kRefreshSeconds = 0.02f;

  tv::Ref<PlayerSkills> skill_script;
  bool inGame = false;  // opened inside a level (an object tagged "UI" exists)

  tv::Ref<tv::Text> hackText, rewindText, slowmoText;
  tv::Ref<tv::RectTransform> scoreCircle_rt;
  tv::Ref<tv::Text> scoreText;
  tv::Ref<tv::Text> availablePoints_text;

  std::vector<tv::Ref<tv::GameObject>> skill_sounds;
  std::vector<std::vector<tv::Ref<tv::AudioSource>>> skill_sounds_array;
  std::vector<int> playingNum_array;

  // The plus and minus buttons, in the order of the sounds (hack, rewind, reflex minus, then
  // the three plus buttons); the screen binds their clicks itself, and shows each out of reach
  // while it can do nothing (no point to spend, nothing to take back).
  std::vector<tv::Ref<tv::Button>> skillButtons;

  // "hackLevel", "rewindLevel" or "reflexLevel".
  void Increment_SkilLevel(const std::string& skill_name);
  void Decrement_SkilLevel(const std::string& skill_name);
  // One pass of the refresh routine.
  void RefreshScreen();

  void awake() override;
  void start() override;

 private:
  bool dimmed_[6] = {};

  bool canRaise(int index) const;
  bool canLower(int index) const;
  tv::Routine refreshLoop();
  void playSound(int n);
  void rereadLevels();
};
