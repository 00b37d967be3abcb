/*
 * Spaces the children evenly around a circle, then turns their parent in update and records its
 * angles in fixedUpdate. The Input_script on the main camera supplies the history length and
 * receives a reference to this ring. While recalling is set, both turning and recording pause, so
 * the past angle shown by InitiateRecall stays in place until ExitRecall.
 */
#include "effects/CirclingTovikas_folder_script.h"

#include <cmath>

#include "core/Input_script.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(CirclingTovikas_folder_script) {}

void CirclingTovikas_folder_script::start() {
  tv::Transform* t = transform();
  const int n = t->childCount();
  for (int i = 0; i < n; ++i) {
    // With four children, child 1 has an angle of 90 degrees: it sits at (3, 0.25, 0) with a yaw
    // of 180.
    const float a = 2 * tv::kPi * static_cast<float>(i) / static_cast<float>(n);
    tv::Transform* c = t->child(i);
    c->setLocalPosition(tv::Vec3(kRadius * std::sin(a), kHeight, kRadius * std::cos(a)));
    // A figure modelled facing +z then faces along the ring.
    c->setLocalEulerAngles(tv::Vec3(0, a * tv::kRad2Deg + 90, 0));
  }
  if (tv::GameObject* cam = engine().findWithTag("MainCamera")) camInputScript = cam->getComponent<Input_script>();
  if (camInputScript)
    camInputScript->circling_tovikas_script = this;
  else
    engine().log().warn("CirclingTovikas_folder_script on " + gameObject()->name +
                        ": no Input_script on the main camera, the ring turns but is not rewound");
  // Must follow the camera lookup, which decides the history length.
  ResetPastFrames();
}

void CirclingTovikas_folder_script::ResetPastFrames() {
  pastFrames = camInputScript ? camInputScript->GetPastFrames() : Input_script::kUnsizedPastFrames;
  if (pastFrames <= 0 && !warnedEmpty) {
    warnedEmpty = true;
    engine().log().warn("CirclingTovikas_folder_script on " + gameObject()->name +
                        ": history length 0, the ring neither records nor rewinds");
  }
  pastAngles.reset(pastFrames, tv::Vec3(0));
}

void CirclingTovikas_folder_script::InitiateRecall(int frameNumber) {
  if (pastAngles.empty()) return;  // nothing recorded to show; logged when sized
  recalling = true;
  transform()->setLocalEulerAngles(pastAngles[frameNumber]);  // the history clamps the index
}

void CirclingTovikas_folder_script::ExitRecall() { recalling = false; }

void CirclingTovikas_folder_script::update() {
  if (recalling) return;
  // Only the yaw is kept: any tilt the folder was given is cleared.
  const float y = transform()->localEulerAngles().y;
  transform()->setLocalEulerAngles(tv::Vec3(0, y + spinSpeed * engine().time().deltaTime(), 0));
}

void CirclingTovikas_folder_script::fixedUpdate() {
  // Recording during a recall would put rewound angles into the history they are read from.
  if (!recalling) pastAngles.record(transform()->localEulerAngles());
}
