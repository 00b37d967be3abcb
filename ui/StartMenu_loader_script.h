#pragma once
// The campaign loader: one slider over the campaign's checkpoints, read by three objects (the
// checkpoint number, its screenshot, the play button). Moving the slider over a reached
// checkpoint makes it the saved one.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class Slider;
class Button;
struct Sprite;
}  // namespace tv
class StartMenu_Time;

class StartMenu_loader_script : public tv::Behaviour {
 public:
  enum class LoaderType { Text = 0, Image = 1, PlayButton = 2 };
  static constexpr int kScreenshots = 36;

  tv::Ref<tv::Slider> slider;  // value v stands for checkpoint v - 1
  int levelNumber = 1;
  LoaderType loaderType = LoaderType::Text;
  std::vector<std::shared_ptr<tv::Sprite>> levelScreenShots;
  std::shared_ptr<tv::Sprite> locked_level_img;
  tv::Color backgroundColor{1, 1, 1, 1};
  tv::Ref<tv::Button> buttonComp;
  tv::Ref<StartMenu_Time> startMenu_time_script;

  void SliderListener(float value);
  // The play button: the saved checkpoint picks the intro, the ending or the campaign.
  void StartLevel();

  void awake() override;
};
