#pragma once
// The loading scene (build index 1): a graphic spins while the scene stored in "SelectedLevel"
// loads; before that the music kept across loads is faded in, faded out or removed for the
// target.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace tv {
class AsyncOperation;
class RectTransform;
}  // namespace tv

class LoadingScreen : public tv::Behaviour {
 public:
  static constexpr int kCampaign = 3, kEnding = 50, kIntro = 51;
  static constexpr float kSpinPerFrame = 10;  // degrees
  static constexpr float kFadeRate = 0.5f;    // per second

  tv::Ref<tv::GameObject> spinGraphic;
  tv::Ref<tv::RectTransform> rectTrans;
  int selectedLevel = 0;
  std::shared_ptr<tv::AsyncOperation> async;

  // A target outside the build (negative ones too), or one whose entry has no scene file, goes
  // to the start menu.
  static int ValidTarget(tv::Engine& e, int target);
  void Activate_Scene();

  void awake() override;
  void start() override;
  void update() override;

 private:
  tv::Routine loadRoutine();
};
