#pragma once
// The clock prop before a dream: its mesh throbs while the avatar is near, and walking into it
// empties the rewind meter, turns the camera to perspective and plays its chime.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace tv {
class AudioSource;
class Collider;
class Mesh;
}  // namespace tv
class CameraControl;

class Clock : public tv::Behaviour {
 public:
  static constexpr float kNearDistance = 30;

  float counterIncrement = 0.01f;
  int divisionNum = 1;
  float counterMin = 0.9f;
  float counterMax = 1.1f;
  tv::Ref<CameraControl> camControl;
  tv::Ref<tv::AudioSource> clockToDream_sound;

  void start() override;
  void update() override;
  void onTriggerEnter(tv::Collider& other) override;

  const std::vector<tv::Vec3>& NewVertices() const { return newVertices; }

 private:
  tv::Mesh* mesh = nullptr;  // the object's own copy
  tv::Ref<tv::GameObject> player;
  std::vector<tv::Vec3> restVertices;
  std::vector<tv::Vec3> newVertices;
  std::vector<float> counters;
  // Its own stream: a decoration must not shift the draws the robots patrol by.
  tv::Random noise_{0xC10C};
};
