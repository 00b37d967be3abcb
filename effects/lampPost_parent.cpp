/*
 * Does all its work once at start, placing copies of two template objects at fixed world positions
 * on both sides of x = 0. Either template may be missing, and its rows are then left out.
 */
#include "effects/lampPost_parent.h"

#include "effects/DecorIdle.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(lampPost_parent) {
  r.field("lampPost", &lampPost_parent::lampPost);
  r.field("tree", &lampPost_parent::tree);
}

void lampPost_parent::start() {
  auto place = [&](tv::GameObject* tpl, tv::Vec3 pos, tv::Vec3 euler, bool isStatic) {
    tv::GameObject* c = decor::copyOf(engine(), tpl, transform());
    c->transform().setPosition(pos);
    c->transform().setEulerAngles(euler);
    c->isStatic = isStatic;
  };
  // Steps of 75 from -400 to 350 give eleven posts on each side.
  if (lampPost)
    for (int z = -400; z <= 350; z += 75) {
      place(lampPost.get(), tv::Vec3(-63, 38.7f, static_cast<float>(z)), tv::Vec3(0, 180, 90), false);
      place(lampPost.get(), tv::Vec3(63, 38.7f, static_cast<float>(z)), tv::Vec3(0, 0, 90), true);
    }
  if (tree) {
    tv::Random& rng = engine().random();
    // Starts 35 further along than the posts, so trees stand between them: ten a side, each with a
    // random turn about the vertical.
    for (int z = -365; z <= 310; z += 75) {
      place(tree.get(), tv::Vec3(-71.5f, 0, static_cast<float>(z)), tv::Vec3(0, rng.range(0.0f, 360.0f), 0), false);
      place(tree.get(), tv::Vec3(71.5f, 0, static_cast<float>(z)), tv::Vec3(0, rng.range(0.0f, 360.0f), 0), true);
    }
    // The template is switched off only after the loop, which still copies from it.
    tree->setActive(false);
  }
}
