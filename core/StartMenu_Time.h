#pragma once
// The start menu's zone record: best time with its rank and three check marks, for the zone
// number shown by `levelNumText`.
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace tv {
class Text;
class Image;
struct Sprite;
}  // namespace tv

class StartMenu_Time : public tv::Behaviour {
 public:
  tv::Ref<tv::Text> levelNumText;  // its text is the zone number
  tv::Ref<tv::Text> thisTextComp;  // unset: the text on this object
  bool hardMode = false;
  std::shared_ptr<tv::Sprite> check_sprite, uncheck_sprite;
  tv::Ref<tv::Image> escaped_img, undetected_img, hacking_img;

  // The rank token (" [S]" ... " [E]") of a zone time.
  static std::string Return_Ranking_Timer(float time, int zone);
  static std::string Parse_Timer_To_String(float time);  // m:ss:cc
  void UpdateTimeRecordText();

  void awake() override;
};
