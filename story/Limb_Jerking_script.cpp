/*
 * Switches a figure from a pulsing dim material to its bright one when the player comes near, and
 * shakes its limbs while shakeIt is set. start chooses by object name whether the dim stage
 * applies at all. update owns the pulse, the distance and the one-way switch, and fixedUpdate
 * depends on shakeIt alone, so a scene can also set that flag directly.
 */
#include "story/Limb_Jerking_script.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Limb_Jerking_script) {
  r.field("jerkingLimbs", &Limb_Jerking_script::jerkingLimbs);
  r.field("shakeIt", &Limb_Jerking_script::shakeIt);
}

void Limb_Jerking_script::start() {
  tv::Engine& e = engine();
  player = e.findWithTag("Player");
  sinVal = e.random().range(0.0f, 2 * tv::kPi);
  smr = gameObject()->getComponentInChildren<tv::SkinnedMeshRenderer>(true);
  // The bright material must be read before setSlots replaces the renderer's materials, or the dim
  // one would be kept in its place.
  if (tv::SkinnedMeshRenderer* r = smr.get()) brightmat = r->sharedMaterialPtr();
  // Each figure gets its own copy because update rewrites the tint every frame; figures can then
  // pulse in different phases without changing the loaded material.
  if (auto dim = tv::Material::load(e.resources(), kDimMaterial)) dim_mat = std::make_shared<tv::Material>(*dim);
  IsEncouraging = tv::format::contains(gameObject()->name, "Encouraging");
  tv::Transform* parent = transform()->parent();
  IsDummyPlayer = !IsEncouraging && parent && tv::format::contains(parent->gameObject()->name, "Dummy_player");
  if (IsEncouraging || IsDummyPlayer) {
    shakeIt = true;
    return;
  }
  if (!smr || !dim_mat)
    e.log().warn("Limb_Jerking_script on " + gameObject()->name +
                 ": no skinned renderer or dim material, it is not dimmed");
  setSlots(dim_mat);
}

void Limb_Jerking_script::setSlots(const std::shared_ptr<tv::Material>& m) {
  tv::SkinnedMeshRenderer* r = smr.get();
  if (!r || !m) return;
  // All slots share one pointer, so a single tint change recolours the whole figure.
  r->setMaterials(std::vector<std::shared_ptr<tv::Material>>(kSlots, m));
}

void Limb_Jerking_script::update() {
  if (IsEncouraging || IsDummyPlayer || jerking_) return;
  // dist is measured further down, so the switch comes one frame after the player is in range.
  // Height is ignored: offsets of 2 in x and 2 in z give 2.83, which is under 3.
  if (dist < kLightUpDistance) {
    jerking_ = true;
    setSlots(brightmat);
    if (tv::AudioSource* s = getComponent<tv::AudioSource>()) s->play();
    shakeIt = true;
    return;
  }
  if (tv::GameObject* p = player.get()) {
    const tv::Vec3 d = p->transform().position() - transform()->position();
    dist = std::sqrt(d.x * d.x + d.z * d.z);
  }
  // Two radians per second make one pulse last about 3.14 seconds, and the sine is shifted into 0
  // to 1 for the blend.
  sinVal += 2 * engine().time().deltaTime();
  if (tv::Material* m = dim_mat.get())
    m->setColor("_TintColor", tv::math::lerp(dimA, dimB, 0.5f + 0.5f * std::sin(sinVal)));
}

void Limb_Jerking_script::fixedUpdate() {
  if (!shakeIt) return;
  tv::Random& r = engine().random();
  for (tv::GameObject* limb : tv::live(jerkingLimbs))
    limb->transform().setLocalEulerAngles(r.insideUnitSphere() * r.range(0.0f, 30.0f));
}
