#include "effects/CirclingTovikas_folder_script.h"

#include <cmath>

#include "core/Input_script.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(CirclingTovikas_folder_script) {
  r.field("radius", &CirclingTovikas_folder_script::radius);
  r.field("spinSpeed", &CirclingTovikas_folder_script::spinSpeed);
}

void CirclingTovikas_folder_script::start() {
  tv::Transform* t = transform();
  const int n = t->childCount();
  for (int i = 0; i < n; ++i) {
    const float a = 2 * tv::kPi * static_cast<float>(i) / static_cast<float>(n);
    tv::Transform* c = t->child(i);
    c->setLocalPosition(tv::Vec3(std::sin(a) * radius, c->localPosition().y, std::cos(a) * radius));
    // Each figure faces along the ring.
    c->setLocalEulerAngles(tv::Vec3(0, a * tv::kRad2Deg + 90, 0));
  }
  if (tv::GameObject* cam = engine().findWithTag("MainCamera")) input = cam->getComponent<Input_script>();
  if (input) input->circling_tovikas_script = this;
  ResetPastFrames();
}

void CirclingTovikas_folder_script::ResetPastFrames() {
  pastFrames = input ? input->GetPastFrames() : Input_script::kUnsizedPastFrames;
  pastAngles.reset(pastFrames, tv::Vec3(0));
}

void CirclingTovikas_folder_script::InitiateRecall(int frameNumber) {
  rewinding = true;
  transform()->setLocalEulerAngles(pastAngles[frameNumber]);
}

void CirclingTovikas_folder_script::ExitRecall() { rewinding = false; }

void CirclingTovikas_folder_script::update() {
  if (rewinding) return;
  tv::Vec3 e = transform()->localEulerAngles();
  e.y = tv::math::wrapAngle360(e.y + spinSpeed * engine().time().deltaTime());
  transform()->setLocalEulerAngles(e);
}

void CirclingTovikas_folder_script::fixedUpdate() {
  if (!rewinding) pastAngles.record(transform()->localEulerAngles());
}
