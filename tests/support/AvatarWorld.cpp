/*
 * Builds a small level in memory: the constructor makes an engine with input and a named scene,
 * and the helpers add floors, a HUD, the avatar and the camera rig. Services are installed by the
 * helpers that need them: physics by floor(), the navigation mesh by walkableFloor(), the UI by
 * hud(). Call walkableFloor() before build(), because build() looks for the navigation mesh to
 * decide what body the avatar gets.
 */
#include "support/AvatarWorld.h"

#include "core/PlayerSkills.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

namespace tv::test {

AvatarWorld::AvatarWorld(const std::string& sceneName) {
  tv::EngineOptions o;
  engine = std::make_unique<tv::Engine>(o);
  input = tv::Input::install(*engine);
  engine->scenes().createScene(sceneName);
}

tv::GameObject* AvatarWorld::make(const std::string& name, const std::string& tag, tv::Vec3 pos) {
  tv::GameObject* go = engine->createObject(name);
  go->tag = tag;
  go->transform().setPosition(pos);
  return go;
}

void AvatarWorld::build(tv::Vec3 playerPos, const std::string& camName) {
  // The batch stays open until both the avatar and the camera rig are complete, so neither wakes
  // while the other is missing.
  engine->beginAwakeBatch();
  player = make("Player", "Player", playerPos);
  player->layer = 11;
  player->addComponent<PlayerSkills>();
  if (engine->service<tv::NavMesh>()) {
    // The avatar's body as the level gives it: agent, capsule and a body the agent leads.
    auto* agent = player->addComponent<tv::NavMeshAgent>();
    agent->radius = 0.3f;
    agent->height = 1;
    auto* capsule = player->addComponent<tv::CapsuleCollider>();
    // Centre 0.5 and height 1 make the capsule span 0 to 1 above the avatar's origin, the same
    // height as the agent.
    capsule->setCenter(tv::Vec3(0, 0.5f, 0));
    capsule->setRadius(0.3f);
    capsule->setHeight(1);
    player->addComponent<tv::RigidBody>()->constraints = tv::RigidbodyConstraints::FreezeRotation;
  }
  avatar = player->addComponent<CubeMover>();
  cam = make(camName, "MainCamera", tv::Vec3(-13.5f, 15, -13.5f));
  auto* lens = cam->addComponent<tv::Camera>();
  lens->orthographic = true;
  lens->orthographicSize = 8;
  hub = cam->addComponent<Input_script>();
  rig = cam->addComponent<CameraControl>();
  engine->endAwakeBatch();
}

tv::GameObject* AvatarWorld::floor(tv::Vec3 centre, float size, const std::string& tag) {
  tv::Physics::install(*engine);
  // The box is 0.2 thick and its middle sits 0.1 below `centre`, so its top is at centre.y: for 0
  // it spans -0.2 to 0.
  tv::GameObject* f = make("Floor", tag, centre - tv::Vec3(0, 0.1f, 0));
  f->layer = 8;
  f->addComponent<tv::BoxCollider>()->setSize(tv::Vec3(size, 0.2f, size));
  return f;
}

tv::GameObject* AvatarWorld::walkableFloor(tv::Vec3 centre, float size) {
  tv::NavMesh::install(*engine);
  return floor(centre, size);
}

tv::GameObject* AvatarWorld::hud() {
  tv::UiService::install(*engine);
  tv::GameObject* h = make("HUD", "UI");
  h->addComponent<tv::Canvas>();
  return h;
}

tv::GameObject* AvatarWorld::hudButton(tv::GameObject* canvas, const std::string& name, tv::Vec2 pos, tv::Vec2 size) {
  tv::GameObject* b = engine->createObject(name, &canvas->transform());
  b->tag = "Button";
  auto* rt = b->addComponent<tv::RectTransform>();
  // Both anchors share one corner, so the size is exactly sizeDelta and `pos` is an offset from
  // that corner; a negative x moves the button into the screen.
  rt->anchorMin = rt->anchorMax = tv::Vec2(1, 0);
  rt->sizeDelta = size;
  rt->setAnchoredPosition(pos);
  b->addComponent<tv::Image>();
  return b;
}

}  // namespace tv::test
