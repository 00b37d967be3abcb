#pragma once
// Holds the canvas scaler of a screen with a notch; the layout needs nothing from it.
#include "engine/core/Component.h"

class iPhone_X_fix : public tv::Behaviour {
 public:
  tv::Ref<tv::Component> canvasScaler_comp;
};
