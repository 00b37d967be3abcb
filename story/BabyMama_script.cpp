/*
 * Copies the world position of breast_transform into the vein material's "_RadiatePos" every
 * frame, with w at 0, and does nothing while either reference is unset.
 */
#include "story/BabyMama_script.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(BabyMama_script) {
  r.field("breast_transform", &BabyMama_script::breast_transform);
  r.field("veinMat", &BabyMama_script::veinMat);
}

void BabyMama_script::update() {
  if (!veinMat || !breast_transform) return;
  const tv::Vec3 p = breast_transform->transform().position();
  veinMat->setVector("_RadiatePos", tv::Vec4(p.x, p.y, p.z, 0));
}
