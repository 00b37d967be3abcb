/*
 * Moves the figure between two resting places worked out once at start, choosing by whether the
 * main canvas is active, and swings the arms in every update.
 */
#include "ui/IntroScreen_bot.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(IntroScreen_bot) {
  r.field("armL", &IntroScreen_bot::armL);
  r.field("armR", &IntroScreen_bot::armR);
  r.field("mainCanvas", &IntroScreen_bot::mainCanvas);
}

void IntroScreen_bot::start() {
  tv::Engine& e = engine();
  // Separate ranges start the arms at different places on the noise curve, so they do not swing
  // alike.
  noiseArmL = static_cast<float>(e.random().range(0, 50));
  noiseArmR = static_cast<float>(e.random().range(50, 100));
  tv::GameObject* camObj = e.findWithTag("MainCamera");
  cam = tv::Ref<tv::Camera>(camObj ? camObj->getComponent<tv::Camera>() : nullptr);
  tv::Application* app = tv::Application::install(e);
  const float w = static_cast<float>(app->screenWidth()), h = static_cast<float>(app->screenHeight());
  if (cam) {
    // Screen fractions become world points at kDepth: 0.79 of the width is in view, 1.6 lies past
    // the right edge. A later resize or camera move is not followed.
    startScreenPosition = cam->screenToWorldPoint({0.79f * w, 0.2f * h, kDepth});
    offScreenPosition = cam->screenToWorldPoint({1.6f * w, 0.2f * h, kDepth});
  }
}

void IntroScreen_bot::update() {
  const float dt = engine().time().deltaTime();
  UpdateArmAngle(dt / 5);
  const bool shown = mainCanvas && mainCanvas->activeInHierarchy();
  tv::Transform* t = transform();
  t->setPosition(tv::math::lerp(t->position(), shown ? startScreenPosition : offScreenPosition, dt));
  // Turning uses ten times the share of the position's easing, so the figure faces its new way
  // long before it arrives.
  t->setEulerAngles(tv::math::lerp(t->eulerAngles(), shown ? startScreenAngles : offScreenAngles, 10 * dt));
}

void IntroScreen_bot::UpdateArmAngle(float d) {
  noiseArmL += 2 * d;
  noiseArmR += 2 * d;
  // Noise of 0.5 gives angle 0, while 0 and 1 give the extremes.
  armLAngle = tv::math::lerp(-50.0f, 50.0f, tv::noise::perlin(noiseArmL, 0));
  armRAngle = tv::math::lerp(-50.0f, 50.0f, tv::noise::perlin(noiseArmR, 0));
  auto apply = [](tv::Ref<tv::GameObject>& arm, float a, tv::Vec3& euler) {
    if (!arm) return;
    const tv::Vec3 cur = arm->transform().localEulerAngles();
    euler = tv::Vec3(cur.x, cur.y, a);
    arm->transform().setLocalEulerAngles(euler);
  };
  apply(armL, armLAngle, armLEuler);
  apply(armR, armRAngle, armREuler);
}
