/*
 * When an object tagged Player enters the trigger, time freezes, the canvas appears, the camera's
 * blur is enabled and the fade-in runs. ExitTutorialMenu, registered by name, reverses the freeze,
 * canvas and blur, then deactivates its own object. The camera's components are looked up once in
 * start and checked before each use, so the picture can still show without them.
 */
#include "ui/tutorial_image_script.h"

#include "core/Input_script.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/ImageEffects.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(tutorial_image_script) {
  r.field("canvas_obj", &tutorial_image_script::canvas_obj);
  r.field("tut_img_comp", &tutorial_image_script::tut_img_comp);
  r.field("frame_img_comp", &tutorial_image_script::frame_img_comp);
  r.field("hacking", &tutorial_image_script::hacking);
  r.field("rewind", &tutorial_image_script::rewind);
  r.method("ExitTutorialMenu", &tutorial_image_script::ExitTutorialMenu);
}

void tutorial_image_script::start() {
  if (canvas_obj) canvas_obj->setActive(false);
  if (tv::GameObject* cam = engine().findWithTag("MainCamera")) {
    blurScript = cam->getComponent<tv::BlurEffect>();
    input_script = cam->getComponent<Input_script>();
  }
  if (blurScript) blurScript->blurSpread = 0;
}

void tutorial_image_script::onTriggerEnter(tv::Collider& other) {
  if (other.gameObject()->tag != "Player") return;
  stopAllRoutines();
  startRoutine(FadeIn());
  engine().time().setTimeScale(0);
  if (canvas_obj) canvas_obj->setActive(true);
  if (blurScript) blurScript->setEnabled(true);
  if (input_script) {
    if (hacking) input_script->EnableHackButton();
    if (rewind) input_script->EnableRewindButton();
  }
}

tv::Routine tutorial_image_script::FadeIn() {
  for (float a = 0; a <= 1; a += 0.02f) {
    if (tut_img_comp) tut_img_comp->color = tv::Color(1, 1, 1, a);
    // The frame stays partly transparent: at a = 0.5 its alpha is 0.33, and the blur spread below
    // is 0.25.
    if (frame_img_comp) frame_img_comp->color = tv::Color(0, 0, 0, 0.66f * a);
    if (blurScript) blurScript->blurSpread = tv::math::lerp(0.0f, 0.5f, a);
    // Must be real time, since the trigger sets the time scale to 0; about fifty steps take at
    // least 1.5 seconds or so.
    co_await tv::wait::realSeconds(0.03f);
  }
}

tv::Routine tutorial_image_script::FadeOut() {
  for (float a = 1; a >= 0; a -= 0.1f) {
    if (tut_img_comp) tut_img_comp->color = tv::Color(1, 1, 1, a);
    if (frame_img_comp) frame_img_comp->color = tv::Color(0, 0, 0, a);
    // One step per frame, so the length of this fade depends on the frame rate.
    co_await tv::wait::endOfFrame();
  }
  if (canvas_obj) canvas_obj->setActive(false);
}

void tutorial_image_script::ExitTutorialMenu() {
  engine().time().setTimeScale(1);
  if (canvas_obj) canvas_obj->setActive(false);
  if (blurScript) blurScript->setEnabled(false);
  gameObject()->setActive(false);
}
