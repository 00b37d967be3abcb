#pragma once
// A monitor of the ending that shows one of the player's doodles, changing every 3 to 6 s; a
// missing, empty, undecodable or black-free doodle leaves the screen dark.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Material;
class MeshRenderer;
class Texture;
}  // namespace tv

class Pre_end_monitors : public tv::Behaviour {
 public:
  static constexpr int kDoodleSize = 256;
  static constexpr const char* kScreenShader = "Toon/Basic";
  tv::Ref<tv::MeshRenderer> monitor_mr;
  std::shared_ptr<tv::Material> newMat;
  std::shared_ptr<tv::Texture> tex;
  float timer = 0, interval = 3;
  std::string fileName;

  void awake() override;
  void update() override;
  void LoadLocalImage();
  // Loads doodle `n` onto the screen; false when it showed black.
  bool ShowDoodle(int n, bool checkBlank);
  static bool Check_BlankPicture(const tv::Texture& texture);
  tv::Routine DownloadNewTexture();

 private:
  void Dark();
};
