/*
 * Shows one wire's power and makes it dangerous. start() caches a collider for each child node and
 * sizes the arc line to match; update() then copies the group's phase and power, redraws the arcs,
 * switches the colliders and picks the body material. Everything turns on one test, power above
 * dangerousPowerLevel. WireChildren sets playerShocked, which pulls arcs towards the avatar until
 * the contact or the surge ends.
 */
#include "opposition/WireScript.h"

#include "core/CubeMover.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "opposition/WIres_parent.h"

TOVIKA_COMPONENT(WireScript) {
  r.field("playerKilled", &WireScript::playerKilled);
  r.field("wireMatStandard", &WireScript::wireMatStandard);
  r.field("wireMatLitPub", &WireScript::wireMatLitPub);
  r.field("glassObj", &WireScript::glassObj);
  r.field("changeGlassMat", &WireScript::changeGlassMat);
}

void WireScript::awake() {
  lr = getComponent<tv::LineRenderer>();
  mr = getComponent<tv::MeshRenderer>();
  wireMatNormal = wireMatStandard;
  wireMatLit = wireMatLitPub;
}

void WireScript::start() {
  tv::Engine& e = engine();
  const int nodes = transform()->childCount();
  nodeColliders_.clear();
  // Index k stands for the same child here, in the colliders and in arc points 4k to 4k + 3, so
  // children must not be reordered after this.
  for (int k = 0; k < nodes; ++k)
    nodeColliders_.emplace_back(transform()->child(k)->gameObject()->getComponent<tv::BoxCollider>());
  if (tv::LineRenderer* arcs = lr.get()) {
    if (auto glow = tv::Material::load(e.resources(), "materials/LineMaterial_Glow")) arcs->setSharedMaterial(glow);
    arcs->useWorldSpace = true;
    arcs->setPositionCount(4 * nodes);
    for (int i = 0; i < 4 * nodes; ++i) arcs->setPosition(i, tv::Vec3(0));
  }
  showBody(wireMatStandard);
  player = e.findWithTag("Player");
  if (tv::GameObject* p = player.get()) player_script = p->getComponent<CubeMover>();
  if (tv::GameObject* glass = glassObj.get()) {
    glass_lightning = glass->getComponent<tv::LineRenderer>();
    if (tv::LineRenderer* g = glass_lightning.get()) {
      g->setPositionCount(glass_lightning_count);
      g->setWidth(0.03f, 0.03f);
      for (int i = 0; i < glass_lightning_count; ++i) g->setPosition(i, tv::Vec3(0));
    }
    light_thresh = 0.03f;
  } else {
    changeGlassMat = false;
  }
  // The glass effect needs both a glass object and a line on it; otherwise it is switched off for
  // good.
  if (!glass_lightning) changeGlassMat = false;
  if (tv::Transform* p = transform()->parent()) wire_parent_script = p->gameObject()->getComponent<WIres_parent>();
  if (!wire_parent_script)
    e.log().warnf("wire \"{}\" has no WIres_parent above it; it stays unpowered", gameObject()->name);
}

void WireScript::showBody(const std::shared_ptr<tv::Material>& m) {
  tv::MeshRenderer* body = mr.get();
  // shown_ remembers the last material set, so calling this every frame touches the renderer only
  // on a change.
  if (!body || !m || shown_ == m.get()) return;
  body->setSharedMaterial(m);
  shown_ = m.get();
}

void WireScript::update() {
  if (WIres_parent* group = wire_parent_script.get()) {
    wireTime = group->wireTime;
    powerLevel = group->powerLevel;
  } else {
    wireTime = 0;
    powerLevel = 0;
  }
  drawArcs();
  if (powerLevel > dangerousPowerLevel) {
    showBody(wireMatLit);
    if (changeGlassMat) {
      if (tv::LineRenderer* g = glass_lightning.get()) g->setEnabled(true);
      drawGlassLightning();
    }
  } else {
    showBody(wireMatNormal);
    // With the nodes switched off at the end of a surge, the flag is cleared here and does not
    // wait for a contact to end.
    playerShocked = false;
    if (changeGlassMat)
      if (tv::LineRenderer* g = glass_lightning.get()) g->setEnabled(false);
  }
  // Comes last so that a wire marked as having killed stays lit at any power.
  if (playerKilled) showBody(wireMatLit);
}

void WireScript::drawArcs() {
  tv::Random& rnd = engine().random();
  tv::LineRenderer* arcs = lr.get();
  tv::GameObject* p = player.get();
  CubeMover* avatar = player_script.get();
  const bool live = powerLevel > dangerousPowerLevel;
  const int nodes = static_cast<int>(nodeColliders_.size());
  // The nodes are the wire's own children: one matrix places them all.
  const tv::Mat4 toWorld = transform()->localToWorld();
  for (int k = 0; k < nodes; ++k) {
    tv::Transform* node = transform()->child(k);
    if (!node) continue;
    const tv::Vec3 at = tv::Vec3(toWorld * tv::Vec4(node->localPosition(), 1));
    tv::Vec3 pts[4];
    for (tv::Vec3& q : pts)
      q = at + rnd.rangeXZ(-staticLineRange, staticLineRange, 0, -staticLineRange, staticLineRange);
    // During a shock the first of each node's four points jumps to the avatar, so every node
    // throws an arc at it.
    if (playerShocked && p)
      pts[0] = p->transform().position() + rnd.range(tv::Vec3(-staticLineRange, -staticLineRange, -staticLineRange),
                                                     tv::Vec3(staticLineRange, staticLineRange, staticLineRange));
    if (arcs)
      for (int j = 0; j < 4; ++j) arcs->setPosition(4 * k + j, pts[j]);
    tv::BoxCollider* box = nodeColliders_[static_cast<size_t>(k)].get();
    // Written only on a change, so the collider is touched twice per surge and not every frame.
    if (box && box->enabled() != live) box->setEnabled(live);
  }
  // Off the surge the avatar's normal look returns (the same call for every node, made once).
  if (!live && nodes > 0 && avatar && avatar->alive) avatar->SetCoveredMaterial();
  // Width grows with power: at power 1 the two widths are 0.025 and 0.02. Negative power gives 0,
  // so the line never gets a negative width, and a wire that has killed keeps 0.05.
  if (!arcs) return;
  if (playerKilled)
    arcs->setWidth(0.05f, 0.05f);
  else if (powerLevel < 0)
    arcs->setWidth(0, 0);
  else
    arcs->setWidth(powerLevel / 40, powerLevel / 50);
}

void WireScript::drawGlassLightning() {
  tv::LineRenderer* g = glass_lightning.get();
  if (!g) return;
  tv::Random& rnd = engine().random();
  // Redraws once more than light_thresh seconds have gathered: at 60 frames a second two frames
  // make 0.033, above 0.03, so the bolt changes every second frame.
  light_count += engine().time().deltaTime();
  if (light_count <= light_thresh) return;
  for (int i = 0; i < glass_lightning_count; ++i)
    g->setPosition(i, rnd.range(tv::Vec3(-0.5f, -1.4f, -0.5f), tv::Vec3(0.5f, 1.4f, 0.5f)));
  light_count = 0;
}
