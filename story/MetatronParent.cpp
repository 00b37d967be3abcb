/*
 * Advances a staged sequence from update, using values and flags kept between frames instead of a
 * coroutine. Two growing progress values are passed to the metatron children; when the dot value
 * reaches 1 the camera rises, at its top the clone takes over, and past the clone's limit the grey
 * effect and a counter run until BackToReality is called. The blocks are ordered so that a stage
 * can begin in the same frame in which the previous one ends.
 */
#include "story/MetatronParent.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/ImageEffects.h"
#include "engine/scene/Registry.h"
#include "story/metatron.h"
#include "story/start_script.h"

TOVIKA_COMPONENT(MetatronParent) {
  r.field("transitionMultiplier", &MetatronParent::transitionMultiplier);
  r.field("phase1", &MetatronParent::phase1);
  r.field("phase2", &MetatronParent::phase2);
  r.field("phase2_extra", &MetatronParent::phase2_extra);
  r.field("phase3", &MetatronParent::phase3);
  r.field("clone", &MetatronParent::clone);
  r.field("camera", &MetatronParent::camera);
}

namespace {
void playIfQuiet(const tv::Ref<tv::AudioSource>& a) {
  if (a && !a->isPlaying()) a->play();
}
}  // namespace

void MetatronParent::start() {
  metatron_scripts.clear();
  for (metatron* m : gameObject()->getComponentsInChildren<metatron>(true)) metatron_scripts.emplace_back(m);
  if (camera) camGrayScale_component = camera->getComponent<tv::GrayscaleEffect>();
  if (camGrayScale_component) camGrayScale_component->setEnabled(false);
  if (tv::Transform* p = transform()->parent()) parentStartScript = p->gameObject()->getComponent<start_script>();
}

void MetatronParent::update() {
  const float dt = engine().time().deltaTime();
  mouseClicked = false;
  idleTimer += dt;
  tv::Input* in = engine().service<tv::Input>();
  const bool held = in && in->getMouseButton(0);
  if (held) {
    dotPosLerpValue += 7.5f * dt;
    lineLengthLerpValue += 3.5f * dt;
    mouseClicked = true;
    playIfQuiet(phase1);
    // This cancels the dt added above, so holding pauses the idle time without resetting it: 0.6 s
    // before a press and 0.5 s after it still add up to more than 1.
    idleTimer -= dt;  // held time is not idle
  }
  // The timer never drops back, so once past 1 this block runs on every frame. A hold at the same
  // time doubles the growth; either source alone brings the dot value to 1 in about 0.13 s.
  if (idleTimer > 1) {
    dotPosLerpValue += 7.5f * dt;
    lineLengthLerpValue += 3.5f * dt;
  }
  for (metatron* m : tv::live(metatron_scripts)) {
    m->MoveDotsToEnd(dotPosLerpValue);
    m->DrawDotsToOthers(lineLengthLerpValue);
    if (!held && dotPosLerpValue < 1) m->MoveAround();
  }
  if (dotPosLerpValue >= 1) {
    // The dot value never falls, so this is set again on every later frame; moveClone is what
    // keeps the camera from rising further once it has reached the top.
    moveCamera = true;
    if (phase2 && !phase2->isPlaying()) {
      phase2->play();
      if (phase2_extra) phase2_extra->play();
    }
  }
  if (moveCamera && !moveClone) {
    lineLengthLerpValue += 0.5f * dt;
    if (camera) {
      tv::Vec3 p = camera->transform().localPosition();
      p.y += transitionMultiplier * dt;
      camera->transform().setLocalPosition(p);
    }
  }
  if (camera && camera->transform().localPosition().y >= kCameraTop) {
    moveCamera = false;
    moveClone = true;
  }
  if (clone) {
    tv::Vec3 p = clone->transform().localPosition();
    if (moveClone && p.y <= kCloneTop) {
      p.y += transitionMultiplier * dt;
      clone->transform().setLocalPosition(p);
    }
    // p already includes this frame's move. A height of exactly kCloneTop still rises, and only a
    // greater one starts the grey stage.
    if (p.y > kCloneTop) {
      if (camGrayScale_component) {
        camGrayScale_component->setEnabled(true);
        // At 8 per second the offset grows by about 4 before the counter reaches the half second
        // that triggers the hand-over.
        camGrayScale_component->rampOffset += 8 * dt;
      }
      grayscaleCounter += dt;
      playIfQuiet(phase3);
    }
  }
  if (grayscaleCounter > 0.5f && parentStartScript) parentStartScript->BackToReality();
}
