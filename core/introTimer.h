#pragma once
// An on-screen stopwatch that rewinds with the avatar slider. It registers itself with the
// input hub at its first frame.
#include <string>

#include "core/RewindHistory.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Input_script;
namespace tv {
class Text;
}

class introTimer : public tv::Behaviour, public RewindParticipant {
 public:
  float seconds = 0;
  int pastFrames = 0;
  RewindHistory<float> pastTimes;
  bool recalling = false;
  tv::Ref<Input_script> input;
  std::string text;  // what the stopwatch shows
  tv::Ref<tv::Text> textComp;

  // Seconds and hundredths, "ss:hh"; whole minutes are not shown.
  static std::string Format(float seconds);

  void ResetPastFrames() override;
  void InitiateRecall(int frameNumber) override;
  void ExitRecall() override;
  RewindRole Role() const override {
    using C = RewindCall;
    // Rewound by the avatar slider, not the world's.
    return {RewindJoin::Registered(), RewindPlaces(120, {C::AvatarFrame, C::Exit, C::ResetPastFrames}).at(C::Exit, 90)};
  }

  void start() override;
  void update() override;
  void fixedUpdate() override;
};
