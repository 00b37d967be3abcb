#pragma once
// The loading scene ("loadingScreen", build index 1): loads the build index stored in
// "SelectedLevel" in the background and fades, keeps or drops the music that lives across scenes.
#include <memory>

#include "engine/core/Component.h"

namespace tv {
class AsyncOperation;
}

class LoadingScreen : public tv::Behaviour {
 public:
  static constexpr float kFadePerSecond = 0.5f;

  int selectedLevel = 0;  // the build index being loaded
  std::shared_ptr<tv::AsyncOperation> operation;

  void awake() override;

 private:
  tv::Routine FadeMusic(float from, float to);
  tv::Routine Load();
};
