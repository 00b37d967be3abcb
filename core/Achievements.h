#pragma once
// A level's record display (level panels, pause panel): the par time, four achievement marks and
// three power icons that light up with the achievements earned.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class Image;
class Text;
struct Sprite;
}  // namespace tv

class Achievements : public tv::Behaviour {
 public:
  int level = 0;
  std::string timeString_file;  // a text resource; the display refreshes once it has been read
  std::vector<std::string> time_strings;
  bool fileLoaded = false;
  tv::Ref<tv::Image> escape_check, undetected_check, less_than_check, hardMode_check;
  tv::Ref<tv::Text> less_than_text_obj;
  std::shared_ptr<tv::Sprite> achieved_sprite, notAchieved_sprite;
  tv::Ref<tv::Image> slowmo, decoy, rewind;
  tv::Color lockedPower_color{1, 1, 1, 0.15f};
  tv::Color unlockedPower_color{1, 1, 1, 1};

  // Under par needs a par: a level past the table, or a record of 0, never is.
  static bool UnderPar(int level, float record);
  void Refresh();

  void awake() override;
  void start() override;
  void update() override;
};
