#pragma once
// The splash over the start menu: a spinning wheel and five loading dots, shown once per run of
// the game (an object kept across loads marks that it was shown) and faded out after 7 s.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace tv {
class Graphic;
class Image;
class RectTransform;
class Button;
}  // namespace tv

class Orvandel_startmenu : public tv::Behaviour {
 public:
  static constexpr const char* kLoadedCheck = "LoadedCheck";
  static constexpr float kSplashSeconds = 7;
  static constexpr float kDotSeconds = 0.3f;

  tv::Ref<tv::GameObject> splashHide;
  tv::Ref<tv::Image> splashBG;
  tv::Ref<tv::Image> splashWheel;
  tv::Ref<tv::RectTransform> loadingWheel;
  // The splash's caption: it fades with the background and the wheel, from its own alpha.
  tv::Ref<tv::Graphic> splashName;
  std::vector<tv::Ref<tv::Image>> dots;
  float spinSpeed = -50;
  tv::Ref<tv::Button> splashbutton;
  std::function<void()> splashAction;
  bool splashIsClosed = false;
  float angle = 0;

  void SplashClose_Action();
  void onSplashClick() {}
  void onInit() {}
  void onRoadblockButtonClicked() {}
  void onRoadblockDismissed() {}

  void start() override;

 private:
  tv::RoutineHandle spin_, dotsRoutine_;
  bool closing_ = false;
  void showDots(int lit);
  tv::Routine Spin();
  tv::Routine Dots();
  tv::Routine Timer();
  tv::Routine FadeOut();
};
