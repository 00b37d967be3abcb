/*
 * Turns the device by one degree each physics step until the avatar touches its trigger, which
 * starts a one-way pickup routine that ends by switching the object off. start looks the avatar up
 * once, and the routine reads its position afresh at every step, so a walking avatar is still
 * reached.
 */
#include "story/Multipurpose_device_script.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(Multipurpose_device_script) {
  r.field("phoneModel", &Multipurpose_device_script::phoneModel);
  r.field("lr", &Multipurpose_device_script::lr);
  r.field("text", &Multipurpose_device_script::text);
}

void Multipurpose_device_script::start() { player = engine().findWithTag("Player"); }

void Multipurpose_device_script::fixedUpdate() {
  if (!phoneModel) return;
  tv::Transform& t = phoneModel->transform();
  tv::Vec3 a = t.localEulerAngles();
  t.setLocalEulerAngles(tv::Vec3(a.x, a.y + 1, a.z));
}

void Multipurpose_device_script::onTriggerEnter(tv::Collider& other) {
  // acquiring_ is never cleared, so a second contact can't start a second flight.
  if (acquiring_ || !other.gameObject()->compareTag("Player")) return;
  acquiring_ = true;
  if (tv::BoxCollider* box = getComponent<tv::BoxCollider>()) box->setEnabled(false);
  if (lr) lr->setEnabled(false);
  startRoutine(Acquire_Device());
}

tv::Routine Multipurpose_device_script::Acquire_Device() {
  tv::Transform* t = transform();
  // Whole hundredths, so the last step lands on 1 exactly: 101 steps, about 3 s of real time.
  for (int step = 0; step <= 100; ++step) {
    const float k = static_cast<float>(step) / 100;
    // Lerps from the current place, not the starting one, so the pull builds up: step 50 closes
    // half of the gap that is left, step 100 all of it.
    if (player) t->setPosition(tv::math::lerp(t->position(), player->transform().position(), k));
    t->setLocalScale(tv::Vec3(tv::math::lerp(10.0f, 0.0f, k)));
    if (text) {
      text->text = "MPD ACQUIRED";
      text->color = tv::math::lerp(tv::Color::white(), tv::Color::clear(), k);
    }
    co_await tv::wait::realSeconds(0.03f);
  }
  t->setLocalScale(tv::Vec3(0));
  gameObject()->setActive(false);
}
