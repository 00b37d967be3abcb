#pragma once
// The intro's error canvas: types the localized breach message, then one localized word over the
// whole screen while the background runs from red to black, and hands over to the first level.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class AudioSource;
class Image;
class Text;
}  // namespace tv

class Intro_text : public tv::Behaviour {
 public:
  tv::Ref<tv::Text> text;
  tv::Ref<tv::Image> bg_img;
  std::string text_string;
  tv::Ref<tv::AudioSource> typingSound;

  static constexpr int kEntries = 28;
  static constexpr int kWordRepeats = 150;

  // Hard mode on, the campaign from checkpoint 0, through the loading scene. Runs once: a late
  // skip after the hand-over loads nothing more.
  void LoadFirstLevel();
  // The breach message in the saved language (UI rows 55 to 59).
  std::string BuildMessage() const;
  // The word that fills the screen (UI row 60), repeated.
  std::string BuildWordWall() const;

  void start() override;
  tv::Routine Write_Text_In_Sequence();

 private:
  bool loading_ = false;
};
