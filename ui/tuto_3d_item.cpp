/*
 * Spins a marker and grows or shrinks a tutorial panel as an object tagged Player enters or leaves
 * the trigger. Both trigger handlers stop the running routines before starting their own, so an
 * interrupted resize can't keep writing the scale. The shrink ends by hiding the panel and setting
 * the time scale to 1.
 */
#include "ui/tuto_3d_item.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"
#include "engine/ui/RectTransform.h"

TOVIKA_COMPONENT(tuto_3d_item) { r.field("tuto_UI_obj", &tuto_3d_item::tuto_UI_obj); }

void tuto_3d_item::start() {
  player = engine().findWithTag("Player");
  if (tuto_UI_obj) tutoRect = tuto_UI_obj->getComponent<tv::RectTransform>();
  setScale(0);
}

void tuto_3d_item::setScale(float s) {
  // Without a RectTransform the panel's own transform is scaled; with no panel at all the call
  // does nothing.
  if (tutoRect)
    tutoRect->transform()->setLocalScale(tv::Vec3(s));
  else if (tuto_UI_obj)
    tuto_UI_obj->transform().setLocalScale(tv::Vec3(s));
}

void tuto_3d_item::update() {
  zAngle += 75 * engine().time().deltaTime();
  const tv::Vec3 e = transform()->localEulerAngles();
  transform()->setLocalEulerAngles(tv::Vec3(e.x, 0, zAngle));
}

void tuto_3d_item::onTriggerEnter(tv::Collider& other) {
  if (other.gameObject()->tag != "Player") return;
  if (tuto_UI_obj) tuto_UI_obj->setActive(true);
  stopAllRoutines();
  startRoutine(IncreaseTutoObjSize());
}

void tuto_3d_item::onTriggerExit(tv::Collider& other) {
  if (other.gameObject()->tag != "Player") return;
  stopAllRoutines();
  startRoutine(DecreaseTutoObjSize());
}

tv::Routine tuto_3d_item::IncreaseTutoObjSize() {
  resizing = true;
  for (float s = 0; s <= 1; s += 0.08f) {
    setScale(s);
    // Waiting in real time keeps the panel growing even at time scale 0.
    co_await tv::wait::realSeconds(1.0f / 60.0f);
  }
  // Steps of 0.08 from 0 stop at 0.96, so the full size has to be set here.
  setScale(1);
  resizing = false;
}

tv::Routine tuto_3d_item::DecreaseTutoObjSize() {
  resizing = true;
  for (float s = 1; s >= 0; s -= 0.08f) {
    setScale(s);
    co_await tv::wait::realSeconds(1.0f / 60.0f);
  }
  setScale(0);
  if (tuto_UI_obj) tuto_UI_obj->setActive(false);
  resizing = false;
  engine().time().setTimeScale(1);
}

tv::Routine tuto_3d_item::RunningChecker() {
  tv::Input* in = engine().service<tv::Input>();
  while (!(in && (in->getMouseButton(0) || in->getMouseButton(1) || in->anyKey()))) co_await tv::wait::nextFrame();
  co_await DecreaseTutoObjSize();
}
