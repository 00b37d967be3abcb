#pragma once
// The fake crash screen: types a kernel-panic log, then the player holds the screen to fill the
// memory-reset bar (it drains when let go); once full it counts down and the next scene loads.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Text;
}

class ErrorScreen_script : public tv::Behaviour {
 public:
  static constexpr float bootNumberLimit = 0.9f;
  static constexpr int kNextScene = 8;
  static const std::string kLog;  // the panic log as typed

  tv::Ref<tv::Text> bulk_errorMessage, reboot_message;
  std::string errorMessage = kLog;
  bool errorMessageFinished = false;
  bool loadingNextLevel = false;
  float progress = 0;
  float countdown = 3;

  // The bar's text for a fill below full, and once overridden.
  static std::string Bar(float progress);
  static std::string OverrideBar(float countdown);

  void awake() override;
  void update() override;
  tv::Routine ShowText();
  tv::Routine LoadNextLevel();
};
