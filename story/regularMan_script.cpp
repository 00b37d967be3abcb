/*
 * Dresses a figure at random, keeps it roaming, and shows a card with a random ID and score while
 * the player is near. start() writes the card once, builds the clothes and hides the card.
 * update() chooses idle or walk from the agent's path, asks PickRandomDestination() for a new goal
 * on arrival, and ends with updateCard(), which moves four stored scale and alpha values a little
 * each frame.
 */
#include "story/regularMan_script.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

TOVIKA_COMPONENT(regularMan_script) {
  r.field("smrMats", &regularMan_script::smrMats);
  r.field("shirtTextures", &regularMan_script::shirtTextures);
  r.field("canvas_obj", &regularMan_script::canvas_obj);
  r.field("image_comp", &regularMan_script::image_comp);
  r.field("text_comp", &regularMan_script::text_comp);
  r.field("image_rect", &regularMan_script::image_rect);
  r.field("text_rect", &regularMan_script::text_rect);
}

// The cast drops the fraction, and min turns a draw of exactly 10 into 9, so the result is a digit
// from 0 to 9.
int regularMan_script::RInt() { return std::min(9, static_cast<int>(engine().random().range(0.0f, 10.0f))); }

std::string regularMan_script::CardText() {
  // Builds one digit, three digits and one digit, for example "CITIZEN ID: 4-071-9".
  std::string id = "CITIZEN ID: " + std::to_string(RInt()) + "-";
  for (int i = 0; i < 3; ++i) id += std::to_string(RInt());
  id += "-" + std::to_string(RInt());
  return id + "\nScore: " + fmt::format("{}", engine().random().range(0.0f, 100.0f));
}

void regularMan_script::start() {
  tv::Engine& e = engine();
  anim = gameObject()->getComponentInChildren<tv::Animator>();
  agent = getComponent<tv::NavMeshAgent>();
  smr = gameObject()->getComponentInChildren<tv::MeshRenderer>();
  player = e.findWithTag("Player");
  if (text_comp) text_comp->text = CardText();
  dressUp();
  image_rect_scaleVal = text_rect_scaleVal = image_alphaVal = text_alphaVal = 0;
  // A step of zero changes none of the values but applies them, so the card is invisible from the
  // start.
  updateCard(0);
}

void regularMan_script::dressUp() {
  tv::Engine& e = engine();
  tv::Random& r = e.random();
  // Fresh materials for each figure, so its shirt and trousers do not recolour anyone else's.
  auto shirt = std::make_shared<tv::Material>("Standard");
  if (shirtTextures.empty())
    e.log().warn("regularMan_script " + gameObject()->name + ": no shirt textures; a plain shirt");
  else
    shirt->mainTexture = shirtTextures[static_cast<size_t>(r.range(0, static_cast<int>(shirtTextures.size())))];
  auto trousers = std::make_shared<tv::Material>("Standard");
  static constexpr tv::Color kTrousers[] = {{0, 0, 0}, {0, 0, 1}, {0.403f, 0.2f, 0}};
  // Picks black, blue or brown; the bound of 3 is exclusive.
  trousers->color = kTrousers[r.range(0, 3)];
  // The slots the scene gave: a short list takes what fits.
  if (!smrMats.empty()) smrMats[0] = shirt;
  // Slot 1 keeps the material the scene gave it.
  if (smrMats.size() > 2) smrMats[2] = trousers;
  if (smrMats.size() < 3)
    e.log().warn("regularMan_script " + gameObject()->name + ": " + std::to_string(smrMats.size()) +
                 " material slots of three");
  // With an empty list the renderer keeps the materials it has.
  if (smr && !smrMats.empty()) smr->materials = smrMats;
}

void regularMan_script::PickRandomDestination() {
  tv::Engine& e = engine();
  tv::NavMesh* nav = e.service<tv::NavMesh>();
  // A few tries: a point off the floor goes to the floor's nearest point; one with no path
  // picks again.
  for (int attempt = 0; attempt < 8 && agent; ++attempt) {
    // The height of the sphere point is dropped, so the goal lies within kRoam of the world's
    // origin, not of the figure: direction (0.6, 0.8, 0) gives x = 0.6 * kRoam.
    const tv::Vec3 p = e.random().onUnitSphere() * kRoam;
    tv::Vec3 dest(p.x, 0, p.z);
    tv::NavMeshHit hit;
    // With no navigation mesh or no hit, the raw point is tried as it is.
    if (nav && nav->samplePosition(dest, hit, kRoam)) dest = hit.position;
    // A way still pending (its tiles come in with the frames' bake) is taken as it is.
    if (agent->setDestination(dest) &&
        (agent->pathPending() || agent->pathStatus() != tv::NavMeshPathStatus::PathInvalid))
      return;
  }
}

void regularMan_script::update() {
  tv::Engine& e = engine();
  if (tv::NavMeshAgent* a = agent.get()) {
    if (anim) anim->speed = a->speed / 15;
    // Tested before the distance, so a path still being planned is not taken for an arrival and
    // replaced.
    if (a->pathPending()) {
      if (anim) anim->play("idle");  // it stands until its way is planned
    } else if (a->remainingDistance() < kArrive) {
      if (anim) anim->play("idle");
      PickRandomDestination();
    } else if (anim) {
      anim->play("walk_regularMan");
    }
  }
  // Outside the agent's block, so the card works for a figure without an agent.
  updateCard(e.time().deltaTime());
}

void regularMan_script::updateCard(float dt) {
  // A missing player counts as far away, so the card fades out.
  const bool near = player && tv::math::distance(transform()->position(), player->transform().position()) < kCardNear;
  if (near) {
    image_rect_scaleVal += 0.5f * dt;
    text_rect_scaleVal += 0.1f * dt;
    // Alpha rises faster than it falls: gaining 0.4 takes 0.8 s, losing it takes 2 s. The text's
    // scale moves at 0.1 a second both ways.
    image_alphaVal += 0.5f * dt;
    text_alphaVal += 0.5f * dt;
  } else {
    image_rect_scaleVal -= dt / 3;
    text_rect_scaleVal -= 0.1f * dt;
    image_alphaVal -= 0.2f * dt;
    text_alphaVal -= 0.2f * dt;
  }
  // The stored values themselves are clamped, so a long stay builds up no excess and the fade
  // begins as soon as the player leaves.
  image_alphaVal = std::clamp(image_alphaVal, 0.0f, kImageAlphaMax);
  text_alphaVal = std::clamp(text_alphaVal, 0.0f, kTextAlphaMax);
  image_rect_scaleVal = std::clamp(image_rect_scaleVal, 0.0f, kImageScaleMax);
  text_rect_scaleVal = std::clamp(text_rect_scaleVal, 0.0f, kTextScaleMax);
  if (image_comp) image_comp->color = tv::Color(1, 1, 1, image_alphaVal);
  if (text_comp) text_comp->color = tv::Color(1, 1, 1, text_alphaVal);
  if (image_rect) image_rect->transform()->setLocalScale(tv::Vec3(image_rect_scaleVal));
  if (text_rect) text_rect->transform()->setLocalScale(tv::Vec3(text_rect_scaleVal));
}
