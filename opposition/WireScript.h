#pragma once
// One electrified wire under a `WIres_parent`. Each frame it copies the group's power, draws
// jittering arcs through its child nodes (four points each), makes the nodes solid during the
// surge and lights its body; optionally it drives a lightning line inside a glass tube. A wire
// without a group stays unpowered.
#include <memory>

#include "engine/core/Component.h"

class CubeMover;
class WIres_parent;
namespace tv {
class BoxCollider;
class LineRenderer;
class Material;
class MeshRenderer;
}  // namespace tv

class WireScript : public tv::Behaviour {
 public:
  static constexpr float dangerousPowerLevel = 0.95f;
  static constexpr float staticLineRange = 0.5f;

  tv::Ref<tv::LineRenderer> lr;
  float powerLevel = 0, wireTime = 0;
  tv::Ref<tv::MeshRenderer> mr;
  std::shared_ptr<tv::Material> wireMatStandard, wireMatLitPub;
  std::shared_ptr<tv::Material> wireMatNormal, wireMatLit;
  tv::Ref<tv::GameObject> player;
  tv::Ref<CubeMover> player_script;
  bool playerKilled = false;
  bool playerShocked = false;
  tv::Ref<tv::GameObject> glassObj;
  tv::Ref<tv::LineRenderer> glass_lightning;
  int glass_lightning_count = 10;
  float light_thresh = 0.03f;
  float light_count = 0;
  bool changeGlassMat = false;
  tv::Ref<WIres_parent> wire_parent_script;

  void awake() override;
  void start() override;
  void update() override;

 private:
  void drawArcs();
  void drawGlassLightning();
  void showBody(const std::shared_ptr<tv::Material>& m);
  std::vector<tv::Ref<tv::BoxCollider>> nodeColliders_;
  const tv::Material* shown_ = nullptr;
};
