#pragma once
// A citizen roaming the memory street with a floating identity card that fades in as the avatar
// comes near and out as it leaves.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tv {
class Animator;
class Image;
class Material;
class MeshRenderer;
class NavMeshAgent;
class RectTransform;
class Text;
class Texture;
}  // namespace tv

class regularMan_script : public tv::Behaviour {
 public:
  static constexpr float kRoam = 300, kArrive = 10, kCardNear = 20;
  static constexpr float kImageAlphaMax = 0.3529412f, kTextAlphaMax = 0.5529412f;
  static constexpr float kImageScaleMax = 0.485f, kTextScaleMax = 0.025f;

  tv::Ref<tv::Animator> anim;
  tv::Ref<tv::NavMeshAgent> agent;
  tv::Ref<tv::MeshRenderer> smr;
  std::vector<std::shared_ptr<tv::Material>> smrMats;  // slot 0 the shirt, 2 the trousers
  std::vector<std::shared_ptr<tv::Texture>> shirtTextures;
  tv::Ref<tv::GameObject> canvas_obj;
  tv::Ref<tv::Image> image_comp;
  tv::Ref<tv::Text> text_comp;
  tv::Ref<tv::RectTransform> image_rect, text_rect;
  float image_rect_scaleVal = 0, text_rect_scaleVal = 0, image_alphaVal = 0, text_alphaVal = 0;
  tv::Ref<tv::GameObject> player;

  int RInt();
  void PickRandomDestination();
  // The card's first line and score, as the citizen is born with them.
  std::string CardText();

  void start() override;
  void update() override;

 private:
  void dressUp();
  void updateCard(float dt);
};
