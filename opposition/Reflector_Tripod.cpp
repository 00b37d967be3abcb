/*
 * Lets the avatar turn a mirror by standing near it and pressing a button. start() draws the range
 * circle and gathers the button images; update() then measures the distance, shows or hides the
 * circle and canvas, and passes a press to RotateChild(). A finished puzzle ends update() early,
 * so presses no longer reach the mirror.
 */
#include "opposition/Reflector_Tripod.h"

#include <cmath>

#include "core/AudioScript.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "opposition/LaserOrig.h"
#include "opposition/Reflector.h"

TOVIKA_COMPONENT(Reflector_Tripod) {
  r.field("hack_circleLR", &Reflector_Tripod::hack_circleLR);
  r.field("hackCircleSprite_obj", &Reflector_Tripod::hackCircleSprite_obj);
  r.field("Reflector_child_script", &Reflector_Tripod::Reflector_child_script);
  r.field("laser_orig_script", &Reflector_Tripod::laser_orig_script);
  r.field("button_canvas", &Reflector_Tripod::button_canvas);
}

namespace {
const tv::Color kClear{1, 1, 1, 0};
}

void Reflector_Tripod::start() {
  tv::Engine& e = engine();
  if (tv::LineRenderer* c = hack_circleLR.get()) {
    c->useWorldSpace = false;
    c->setPositionCount(50);
    for (int i = 0; i < 50; ++i) {
      // Dividing by 49, not 50, puts point 49 at a full 2π, on top of point 0, which closes the
      // circle.
      const float a = 2 * tv::kPi * static_cast<float>(i) / 49;
      c->setPosition(i, tv::Vec3(std::sin(a) * hackDistanceThresh, 0.07f, std::cos(a) * hackDistanceThresh));
    }
    c->setWidth(0.03f, 0.03f);
    c->setColors(lineColor, lineColor);
  }
  player = e.findWithTag("Player");
  if (tv::GameObject* hub = e.findWithTag("AudioFolder")) audioScript = hub->getComponent<AudioScript>();
  button_image_comps.clear();
  for (tv::Image* img : gameObject()->getComponentsInChildren<tv::Image>(true)) button_image_comps.emplace_back(img);
  if (tv::GameObject* canvas = button_canvas.get()) {
    canvas->setActive(false);
    canvas->transform().setLocalPosition(tv::Vec3(0, 4.2f, 0));
  }
  e.log().infof("{}", button_image_comps.size());
  for (tv::Image* img : tv::alive(button_image_comps)) img->color = activeImageCol;
  // update() reads image 1 without checking the size, so blinking is switched off when that image
  // does not exist.
  if (button_image_comps.size() < 2) {
    blink_ = false;
    e.log().warnf("mirror stand \"{}\" has {} button images, fewer than two; its button does not blink",
                  gameObject()->name, button_image_comps.size());
  }
  // Must follow the loop that colours all the images, or the first would be made visible again.
  if (!button_image_comps.empty())
    if (tv::Image* first = button_image_comps[0].get()) first->color = kClear;
}

void Reflector_Tripod::showCanvas(bool on) {
  // Calls setActive only on a change, as update() asks for a state every frame.
  if (tv::GameObject* canvas = button_canvas.get(); canvas && canvas->activeSelf() != on) canvas->setActive(on);
}

void Reflector_Tripod::update() {
  tv::Engine& e = engine();
  tv::LineRenderer* circle = hack_circleLR.get();
  LaserOrig* source = laser_orig_script.get();
  if (source && source->Laser_Puzzle_Complete()) {
    if (circle) circle->setColors(kClear, kClear);
    if (tv::GameObject* s = hackCircleSprite_obj.get()) s->setActive(false);
    hackPercentage = 0;
    showCanvas(false);
    return;
  }
  if (tv::GameObject* s = hackCircleSprite_obj.get()) {
    s->setActive(true);
    // Full size is reached at 80: a hackPercentage of 40 gives half of 0.6, or 0.3.
    s->transform().setLocalScale(hackCircleSpriteSizeVec * (hackPercentage / 80));
  }
  tv::GameObject* p = player.get();
  // Without an avatar the distance is made huge, so the stand counts as out of range.
  const float d = p ? tv::math::distance(transform()->position(), p->transform().position()) : 1e9f;
  if (d < hackDistanceThresh) {
    if (circle) circle->setColors(lineColor, lineColor);
    showCanvas(true);
    Reflector* mirror = Reflector_child_script.get();
    if (blink_)
      if (tv::Image* img = button_image_comps[1].get()) {
        if (mirror && mirror->return_rotating()) {
          const double t = e.time().time();
          // nearbyint rounds to the nearest whole number, so frac runs from -0.5 to 0.5 and whole
          // from -3 to 3. At t = 10.2 whole is 1 and the image is dimmed further; at 10.4 it is 2
          // and the plain inactive colour shows. A negative odd value leaves -1 from % 2, hence
          // the test against 0.
          const double frac = t - std::nearbyint(t);
          const long whole = static_cast<long>(6 * frac);  // toward zero
          img->color = whole % 2 != 0 ? inactiveImageCol * 0.6f : inactiveImageCol;
        } else {
          img->color = activeImageCol;
        }
      }
  } else {
    if (circle) circle->setColors(kClear, kClear);
    hackPercentage = 0;
    showCanvas(false);
  }
  // A stand without its canvas still turns its mirror while the avatar is in range.
  const bool shown = button_canvas ? button_canvas->activeSelf() : d < hackDistanceThresh;
  if (shown)
    if (tv::Input* in = e.service<tv::Input>(); in && in->getButtonDown("Fire1")) RotateChild();
}

void Reflector_Tripod::RotateChild() {
  if (Reflector* mirror = Reflector_child_script.get()) mirror->Rotate90Deg();
  if (AudioScript* hub = audioScript.get()) hub->PlayMirrorSound();
}
