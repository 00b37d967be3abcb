/*
 * Sways a whole transform hierarchy: start() records each joint's rest angles and a random phase,
 * and update() advances the phases and writes rest plus a sine offset. The three vectors run in
 * parallel, so index j must mean the same joint in each.
 */
#include "story/giantHand_script.h"

#include <cmath>

#include "effects/DecorIdle.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(giantHand_script) { r.field("rangeOfMotion", &giantHand_script::rangeOfMotion); }

void giantHand_script::start() {
  allChildren_transform.clear();
  decor::subtree(transform(), allChildren_transform);
  tv::Random& rnd = engine().random();
  jointAngles_orig.clear();
  angle_xyz.clear();
  for (tv::Transform* t : allChildren_transform) {
    jointAngles_orig.push_back(t->localEulerAngles());
    angle_xyz.push_back(tv::Vec3(rnd.value(), rnd.value(), rnd.value()));
  }
}

void giantHand_script::update() {
  tv::Random& rnd = engine().random();
  const float dt = engine().time().deltaTime();
  for (size_t j = 0; j < allChildren_transform.size(); ++j) {
    tv::Vec3& ph = angle_xyz[j];
    // The random steps average 15 radians a second, so the joints drift out of step with one
    // another.
    ph = ph + tv::Vec3(rnd.range(0.0f, 30 * dt), rnd.range(0.0f, 30 * dt), rnd.range(0.0f, 30 * dt));
    // Added to the stored rest pose, not the current angles, so the sway cannot build up: a sine
    // of 0.5 with range 20 gives 10 degrees.
    allChildren_transform[j]->setLocalEulerAngles(jointAngles_orig[j] + tv::Vec3(0, 0, rangeOfMotion * std::sin(ph.z)));
  }
}
