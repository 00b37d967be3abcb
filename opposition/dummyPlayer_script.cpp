/*
 * Shows a decoy figure of the avatar, fades it in and bursts it when an enemy touches it.
 * PlaceDummyAtPlayerPos() moves the figure's grandparent and raises showClone and enableCollider;
 * update() reads those flags each frame together with the distance to the avatar and decides
 * whether the figure and its box are on. poof() and a detected avatar both clear showClone, and
 * the figure then stays hidden until the next placement.
 */
#include "opposition/dummyPlayer_script.h"

#include <algorithm>

#include "core/CubeMover.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(dummyPlayer_script) {
  r.field("particleSystem_obj", &dummyPlayer_script::particleSystem_obj);
  r.field("ghost_obj", &dummyPlayer_script::ghost_obj);
  r.field("poofSound", &dummyPlayer_script::poofSound);
}

// Does its lookups once, from whichever method is called first, so the decoy can be placed before
// start() has run. found_ is set up front: a player absent at that first call is not looked for
// again.
void dummyPlayer_script::findParts() {
  if (found_) return;
  found_ = true;
  tv::Engine& e = engine();
  smr = getComponent<tv::MeshRenderer>();
  box_col = getComponent<tv::BoxCollider>();
  sr_child = gameObject()->getComponentInChildren<tv::SpriteRenderer>(true);
  if (smr) {
    // One tint for the whole figure, owned by the decoy so nothing else fades with it.
    const tv::Material* first = smr->sharedMaterial();
    mat = first ? std::make_shared<tv::Material>(*first) : std::make_shared<tv::Material>("Unlit/Transparent");
    smr->setMaterials({mat, mat, mat});
  }
  if (particleSystem_obj) particleSys_comp = particleSystem_obj->getComponent<tv::ParticleSystem>();
  player = e.findWithTag("Player");
  if (player) playerScript = player->getComponent<CubeMover>();
  tv::Transform* p = transform()->parent();
  tv::Transform* gp = p ? p->parent() : nullptr;
  if (!gp) e.log().warn("dummyPlayer_script: the decoy has no grandparent to move; it moves itself");
  dummy_parent = gp ? gp->gameObject() : (p ? p->gameObject() : gameObject());
}

void dummyPlayer_script::start() { findParts(); }

bool dummyPlayer_script::FigureShown() const { return smr && smr->enabled(); }

void dummyPlayer_script::showFigure(bool on) {
  if (smr) smr->setEnabled(on);
  if (box_col) box_col->setEnabled(on && enableCollider);
}

void dummyPlayer_script::update() {
  findParts();
  const float dt = engine().time().deltaTime();
  if (player) {
    tv::Vec3 a = transform()->position(), b = player->transform().position();
    distance = tv::math::distance(tv::Vec3(a.x, 0, a.z), tv::Vec3(b.x, 0, b.z));
  }
  // The distance decides first, a detected avatar then overrides it, and the fade below follows
  // the outcome. Height is left out, so an avatar straight above counts as near.
  showFigure(showClone && distance > kShowDistance);
  if (playerScript && playerScript->detected) {
    showClone = false;
    showFigure(false);
    if (ghost_obj) ghost_obj->setActive(false);
  }
  if (FigureShown()) {
    // Adds dt per frame, so the fade from 0 takes one second; at alpha 0.5 the tint gets 0.5 * 0.6
    // = 0.3. Without a child sprite nothing holds the alpha and the tint goes straight to 0.6.
    float alpha = sr_child ? std::min(1.0f, sr_child->color.a + dt) : 1.0f;
    if (sr_child) sr_child->color = tv::Color(1, 1, 1, alpha);
    if (mat) mat->setColor("_TintColor", tv::Color(1, 1, 1, std::clamp(alpha * kTintMax, 0.0f, kTintMax)));
  } else {
    if (sr_child) sr_child->color = tv::Color(1, 1, 1, 0);
    if (mat) mat->setColor("_TintColor", tv::Color(1, 1, 1, 0));
  }
}

void dummyPlayer_script::PlaceDummyAtPlayerPos() {
  findParts();
  if (particleSystem_obj) particleSystem_obj->setActive(false);
  showClone = true;
  enableCollider = true;
  if (dummy_parent && player) {
    dummy_parent->transform().setPosition(player->transform().position());
    dummy_parent->transform().setEulerAngles(player->transform().eulerAngles());
  }
  // It appears by itself once the avatar has walked away.
  showFigure(false);
  if (sr_child) sr_child->color = tv::Color(1, 1, 1, 0);
}

void dummyPlayer_script::ResetPosition() {
  findParts();
  if (dummy_parent) dummy_parent->transform().setPosition(tv::Vec3(0, 500, 0));
}

void dummyPlayer_script::onCollisionEnter(const tv::Collision& c) {
  if (c.gameObject && c.gameObject->compareTag("Enemy")) startRoutine(poof());
}

tv::Routine dummyPlayer_script::poof() {
  if (poofSound) {
    poofSound->stop();
    poofSound->play();
  }
  // Only the flags change here; the next update() hides the figure and switches its box off
  // through showFigure().
  showClone = false;
  enableCollider = false;
  if (ghost_obj) ghost_obj->setActive(false);
  if (particleSystem_obj) particleSystem_obj->setActive(true);
  if (particleSys_comp) {
    particleSys_comp->clear();
    particleSys_comp->play();
  }
  co_await tv::wait::nextFrame();
}
