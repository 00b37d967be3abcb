/*
 * Snaps neck and spine joints to random angles on a short random timer and, after
 * Start_ClumpUpToPlayer() is called, runs a routine that moves the figure toward the player. The
 * two run side by side: twitch() sets joint angles from update(), while creep() sets the figure's
 * own position and heading.
 */
#include "story/graveyard_tovika.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(graveyard_tovika) {
  r.field("neckJoint_obj", &graveyard_tovika::neckJoint_obj);
  r.field("spine2_obj", &graveyard_tovika::spine2_obj);
  r.field("spine1_obj", &graveyard_tovika::spine1_obj);
  r.field("spine_obj", &graveyard_tovika::spine_obj);
  r.field("timerThresh", &graveyard_tovika::timerThresh);
  r.method("Start_ClumpUpToPlayer", &graveyard_tovika::Start_ClumpUpToPlayer);
}

void graveyard_tovika::start() {
  // This only warns: twitch() tests each joint itself, so those present still move.
  if (!neckJoint_obj || !spine2_obj || !spine1_obj || !spine_obj) {
    engine().log().warn("graveyard_tovika on " + gameObject()->name +
                        ": a neck or spine joint is missing, it is skipped");
  }
}

void graveyard_tovika::update() {
  timer += engine().time().deltaTime();
  if (timer <= timerThresh) return;
  // Drawn anew for each twitch, so the gaps vary; the field's starting value serves only the
  // first.
  timerThresh = engine().random().range(0.05f, 0.08f);
  twitch();
  timer = 0;
}

void graveyard_tovika::twitch() {
  tv::Random& r = engine().random();
  if (tv::GameObject* n = neckJoint_obj.get())
    n->transform().setLocalEulerAngles(tv::Vec3(r.range(20.0f, 40.0f), 0, r.range(-15.0f, 15.0f)));
  for (tv::GameObject* s : {spine2_obj.get(), spine1_obj.get(), spine_obj.get()})
    if (s)
      s->transform().setLocalEulerAngles(tv::Vec3(r.range(0.0f, 10.0f), r.range(-10.0f, 10.0f), r.range(-5.0f, 5.0f)));
}

void graveyard_tovika::Start_ClumpUpToPlayer() {
  player = engine().findWithTag("Player");
  startRoutine(creep());
}

tv::Routine graveyard_tovika::creep() {
  while (true) {
    // The wait comes first, so the `continue` for a missing player still gives up the frame
    // instead of spinning forever.
    co_await tv::wait::endOfFrame();
    tv::GameObject* p = player.get();
    if (!p) continue;
    tv::Transform* t = transform();
    const tv::Vec3 target = p->transform().position();
    // A unit direction divided by 20 is a fixed 0.05 step, not scaled by frame time: 3 units a
    // second at 60 frames.
    t->setPosition(t->position() + tv::math::normalizeSafe(target - t->position()) / 20.0f);
    // A squared distance of 1e-10 is 0.00001 units, too close to give lookAt() a usable direction.
    if (tv::math::sqrMagnitude(target - t->position()) < 1e-10f) continue;  // arrived: it stands
    t->lookAt(target);
    // Only the turn about y is kept, so a higher or lower target does not tilt the figure.
    t->setLocalEulerAngles(tv::Vec3(0, t->localEulerAngles().y, 0));
  }
}
